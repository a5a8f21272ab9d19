#include "render/litehtml/word_breaks.h"

#include <pango/pango.h>

#include <cstring>

namespace vellis::native {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsPrintableAscii(gunichar c) { return c >= 0x21 && c <= 0x7E; }

bool IsAsciiAlphanumeric(gunichar c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsOneOf(gunichar c, const char* set) { return c != 0 && c < 0x80 && std::strchr(set, static_cast<int>(c)); }

// The pairs of printable ASCII characters Chromium breaks between (letters
// and digits after "-" and "?" included); it breaks no other such pair.
constexpr const char kOpeningBrackets[] = "(<[{";
constexpr const char kBeforeOpeningBracket[] = "!\"#%&)*+,.:;=>\\]|}~-?";
constexpr const char kAfterHyphen[] = "\"#%&'(*+-<=>@[\\^_`{|~";
constexpr const char kAfterQuestionMark[] = "#$%&(*+-<=>@[\\^_`{|~";

bool BreaksBetweenAscii(gunichar before_previous, gunichar previous, gunichar next) {
    if (previous == '-' && next >= '0' && next <= '9') {
        // A minus sign stays with its number; "ABC-123" and "12-34" break.
        return IsAsciiAlphanumeric(before_previous);
    }
    if (IsOneOf(next, kOpeningBrackets) && IsOneOf(previous, kBeforeOpeningBracket)) return true;
    if (previous == '-') return IsAsciiAlphanumeric(next) || IsOneOf(next, kAfterHyphen);
    if (previous == '?') return IsAsciiAlphanumeric(next) || IsOneOf(next, kAfterQuestionMark);
    return false;
}

// Small kana and the prolonged sound mark: the Unicode rules keep them with
// the character before; browsers break before them as before any kana.
bool IsConditionalJapaneseStarter(gunichar c) {
    switch (c) {
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
        case 0x3085: case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3:
        case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7:
        case 0x30EE: case 0x30F5: case 0x30F6: case 0x30FC:
            return true;
        default:
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

// An ordinary hiragana of the same length in UTF-8 (three bytes, as every
// character above).
constexpr const char kPlainKana[] = "\xE3\x81\x82";

// Pango's break opportunities, one per character and one after the last,
// for the text with those characters taken as plain kana.
std::vector<PangoLogAttr> UnicodeBreaks(std::string_view utf8, int characters) {
    std::string text(utf8);
    for (std::size_t at = 0; at < text.size();) {
        const char* start = text.data() + at;
        const gunichar c = g_utf8_get_char(start);
        const std::size_t length = static_cast<std::size_t>(g_utf8_next_char(start) - start);
        if (IsConditionalJapaneseStarter(c) && length == 3) text.replace(at, 3, kPlainKana, 3);
        at += length;
    }
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("en"),
                        attrs.data(), static_cast<int>(attrs.size()));
    return attrs;
}

// Whether the text holds a character other than white space and printable
// ASCII, the only ones whose breaks the Unicode rules decide.
bool NeedsUnicodeBreaks(std::string_view utf8) {
    for (const char c : utf8) {
        if (!IsSpace(c) && !IsPrintableAscii(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace

std::vector<TextPiece> SplitAtBreakOpportunities(std::string_view utf8) {
    std::vector<TextPiece> pieces;
    ForEachPieceAtBreakOpportunities(utf8, [&](std::string_view piece, bool space) {
        pieces.push_back({std::string(piece), space});
    });
    return pieces;
}

void ForEachPieceAtBreakOpportunities(std::string_view utf8,
                                      const std::function<void(std::string_view piece, bool space)>& each) {
    const bool valid = g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr);
    std::vector<PangoLogAttr> breaks;
    if (valid && NeedsUnicodeBreaks(utf8)) {
        breaks = UnicodeBreaks(utf8, static_cast<int>(g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size()))));
    }

    std::size_t word_start = 0;
    auto end_word = [&](std::size_t at) {
        if (at > word_start) each(utf8.substr(word_start, at - word_start), false);
        word_start = at;
    };
    gunichar before_previous = 0, previous = 0;
    int index = 0;
    for (std::size_t at = 0; at < utf8.size(); ++index) {
        if (IsSpace(utf8[at])) {
            end_word(at);
            each(utf8.substr(at, 1), true);
            word_start = ++at;
            before_previous = previous = 0;
            continue;
        }
        if (!valid) {
            ++at;
            continue;
        }
        const char* start = utf8.data() + at;
        const gunichar c = g_utf8_get_char(start);
        if (previous != 0) {
            const bool ascii = IsPrintableAscii(previous) && IsPrintableAscii(c);
            if (ascii ? BreaksBetweenAscii(before_previous, previous, c) : breaks[index].is_line_break) end_word(at);
        }
        before_previous = previous;
        previous = c;
        at += static_cast<std::size_t>(g_utf8_next_char(start) - start);
    }
    end_word(utf8.size());
}

}  // namespace vellis::native
