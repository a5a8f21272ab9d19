/*
 * Turns the raw bytes of a document into a character set name that iconv accepts. DetectCharset
 * runs the other public functions in turn and stops at the first that answers, so each step may
 * assume that the earlier ones found nothing usable. Labels from the page and guesses from
 * uchardet both pass through CharsetForLabel, which holds the aliases and asks iconv about names
 * outside them. The tag scanner hands one position from function to function, and each leaves it
 * at the first byte not yet read.
 */
#include "render/litehtml/charset_detection.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "base/text_helpers.h"
#include "base/unique_handle.h"
#include "render/litehtml/charset_conversion.h"

namespace vellis::native {
namespace {

constexpr std::size_t kDeclarationScanLength = 1024;
constexpr const char* kFallbackCharset = "WINDOWS-1252";

using UchardetOwner = UniqueHandle<uchardet_t, CallOnClose<uchardet_delete>>;


struct Attribute {
    std::string name;  // lower case
    std::string value;
};

// Reads one attribute of a tag at `pos`; false at the tag's end.
bool ReadAttribute(std::string_view text, std::size_t& pos, Attribute& attribute) {
    while (pos < text.size() && (IsAsciiSpace(text[pos]) || text[pos] == '/')) ++pos;
    // From here only an equals sign can leave the name empty, and it is stepped over below, so
    // each true result moves pos forward and the caller's loop ends.
    if (pos >= text.size() || text[pos] == '>') return false;
    // The caller passes the same object for each attribute, so the previous one's text is cleared
    // first.
    attribute = {};
    while (pos < text.size() && !IsAsciiSpace(text[pos]) && text[pos] != '=' && text[pos] != '>' && text[pos] != '/') {
        attribute.name += AsciiLower(text[pos++]);
    }
    while (pos < text.size() && IsAsciiSpace(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '=') return true;
    ++pos;
    while (pos < text.size() && IsAsciiSpace(text[pos])) ++pos;
    if (pos >= text.size()) return true;
    if (text[pos] == '"' || text[pos] == '\'') {
        const char quote = text[pos++];
        const std::size_t end = text.find(quote, pos);
        // A quote that does not close, as when the scan limit cuts the tag, takes the rest of the
        // text.
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        attribute.value = std::string(text.substr(pos, stop - pos));
        pos = end == std::string_view::npos ? text.size() : end + 1;
    } else {
        while (pos < text.size() && !IsAsciiSpace(text[pos]) && text[pos] != '>') attribute.value += text[pos++];
    }
    return true;
}

// The charset parameter of a Content-Type value ("text/html; charset=x").
std::optional<std::string> CharsetParameter(std::string_view content) {
    // Positions found in the lowered copy also index content, which relies on lowering keeping the
    // length.
    const std::string lowered = AsciiLowered(content);
    std::size_t at = 0;
    while ((at = lowered.find("charset", at)) != std::string::npos) {
        std::size_t pos = at + 7;
        while (pos < content.size() && IsAsciiSpace(content[pos])) ++pos;
        // The word without an equals sign is passed over: in "charset; charset=x" the first match
        // stops at the semicolon and the second gives x.
        if (pos >= content.size() || content[pos] != '=') {
            at = pos;
            continue;
        }
        ++pos;
        while (pos < content.size() && IsAsciiSpace(content[pos])) ++pos;
        if (pos >= content.size()) return std::nullopt;
        if (content[pos] == '"' || content[pos] == '\'') {
            const char quote = content[pos++];
            const std::size_t end = content.find(quote, pos);
            if (end == std::string_view::npos) return std::nullopt;
            return std::string(content.substr(pos, end - pos));
        }
        std::size_t end = pos;
        while (end < content.size() && !IsAsciiSpace(content[end]) && content[end] != ';') ++end;
        return std::string(content.substr(pos, end - pos));
    }
    return std::nullopt;
}

// The declaration of the <meta> tag whose attributes start at `pos`.
std::optional<std::string> MetaDeclaration(std::string_view text, std::size_t& pos) {
    std::optional<std::string> charset;
    std::optional<std::string> content;
    bool content_type = false;
    Attribute attribute;
    while (ReadAttribute(text, pos, attribute)) {
        // The first charset and the first content win over repeats. Nothing is decided before the
        // tag ends, since http-equiv may come after content.
        if (attribute.name == "charset" && !charset) {
            charset = std::string(Trimmed(attribute.value));
        } else if (attribute.name == "content" && !content) {
            content = attribute.value;
        } else if (attribute.name == "http-equiv") {
            content_type = AsciiLowered(Trimmed(attribute.value)) == "content-type";
        }
    }
    // A charset attribute outranks http-equiv even when it is empty; DeclaredCharsetLabel then
    // goes on to later tags.
    if (charset) return charset;
    if (content_type && content) return CharsetParameter(*content);
    return std::nullopt;
}

}  // namespace

std::optional<DetectedCharset> CharsetFromByteOrderMark(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return DetectedCharset{"UTF-8", 3};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return DetectedCharset{"UTF-16LE", 2};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return DetectedCharset{"UTF-16BE", 2};
    return std::nullopt;
}

std::optional<std::string> DeclaredCharsetLabel(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, std::min(bytes.size(), kDeclarationScanLength));
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Comments are skipped whole so that a tag inside one does not count. One that is still
        // open at the scan limit ends the search.
        if (text.compare(pos, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) break;
            pos = end + 3;
        } else if (StartsWithIgnoringAsciiCase(text.substr(pos), "<meta") && pos + 5 < text.size() &&
                   (IsAsciiSpace(text[pos + 5]) || text[pos + 5] == '/')) {
            pos += 5;
            // pos comes back at the tag's closing bracket or at the end of the text, so the scan
            // resumes there when the tag gave no label.
            if (auto label = MetaDeclaration(text, pos); label && !label->empty()) return label;
        } else if (text[pos] == '<' && pos + 1 < text.size() &&
                   (std::isalpha(static_cast<unsigned char>(text[pos + 1])) || text[pos + 1] == '/' ||
                    text[pos + 1] == '!' || text[pos + 1] == '?')) {
            // Skipping the whole tag keeps its attribute text from being scanned. Longer names
            // that begin like meta, such as metadata, also come this way.
            const std::size_t end = text.find('>', pos + 1);
            if (end == std::string_view::npos) break;
            pos = end + 1;
        } else {
            ++pos;
        }
    }
    return std::nullopt;
}

std::string CharsetForLabel(std::string_view label) {
    struct Alias {
        const char* label;
        const char* charset;
    };
    // Labels as pages use them, after the WHATWG encoding names: Latin-1 and
    // ASCII labels mean windows-1252, Shift_JIS means Microsoft's superset,
    // and a page that declares UTF-16 in ASCII bytes is really UTF-8.
    static constexpr std::array<Alias, 30> kAliases{{
        {"utf-8", "UTF-8"},           {"utf8", "UTF-8"},
        {"unicode-1-1-utf-8", "UTF-8"}, {"utf-16", "UTF-8"},
        {"utf-16le", "UTF-8"},        {"utf-16be", "UTF-8"},
        {"shift_jis", "CP932"},       {"shift-jis", "CP932"},
        {"sjis", "CP932"},            {"x-sjis", "CP932"},
        {"ms_kanji", "CP932"},        {"csshiftjis", "CP932"},
        {"windows-31j", "CP932"},     {"cp932", "CP932"},
        {"ms932", "CP932"},           {"euc-jp", "EUC-JP"},
        {"x-euc-jp", "EUC-JP"},       {"iso-2022-jp", "ISO-2022-JP"},
        {"us-ascii", "WINDOWS-1252"}, {"ascii", "WINDOWS-1252"},
        {"iso-8859-1", "WINDOWS-1252"}, {"iso8859-1", "WINDOWS-1252"},
        {"latin1", "WINDOWS-1252"},   {"l1", "WINDOWS-1252"},
        {"windows-1252", "WINDOWS-1252"}, {"cp1252", "WINDOWS-1252"},
        {"x-cp1252", "WINDOWS-1252"}, {"gb2312", "GBK"},
        {"euc-kr", "CP949"},          {"ks_c_5601-1987", "CP949"},
    }};
    const std::string lowered = AsciiLowered(Trimmed(label));
    if (lowered.empty()) return {};
    for (const Alias& alias : kAliases) {
        if (lowered == alias.label) return alias.charset;
    }
    // A label outside the table is tried under its own name: koi8-r is put to iconv as KOI8-R.
    std::string upper(lowered);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return IsConvertibleCharset(upper) ? upper : std::string();
}

// The lead byte sets the length of a sequence and the range of its second byte; later bytes may be
// 80 to BF. E2 82 AC passes as three bytes, while E0 80 80 fails because its second byte is below
// A0.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // With a second byte below 90 the value would be at most U+FFFF, which fits in three
            // bytes.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the bytes makes the whole text invalid.
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> GuessCharset(std::string_view bytes) {
    UchardetOwner detector(uchardet_new());
    if (!detector) return std::nullopt;
    if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return std::nullopt;
    // The detector must be told that the data has ended before its guess is read.
    uchardet_data_end(detector.get());
    const char* guess = uchardet_get_charset(detector.get());
    if (guess == nullptr || *guess == '\0') return std::nullopt;
    const std::string charset = CharsetForLabel(guess);
    if (charset.empty()) return std::nullopt;
    return charset;
}

DetectedCharset DetectCharset(std::string_view bytes) {
    if (auto marked = CharsetFromByteOrderMark(bytes)) return *marked;
    if (auto label = DeclaredCharsetLabel(bytes)) {
        std::string charset = CharsetForLabel(*label);
        // A label that iconv cannot convert is passed over, and the bytes themselves decide below.
        if (!charset.empty()) return {charset, 0};
    }
    // Empty input and plain ASCII end here as UTF-8, so the guess is made only for bytes that
    // cannot be UTF-8.
    if (IsValidUtf8(bytes)) return {"UTF-8", 0};
    if (auto guess = GuessCharset(bytes)) return {*guess, 0};
    return {kFallbackCharset, 0};
}

}  // namespace vellis::native
