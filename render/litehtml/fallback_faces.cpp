/*
 * Finds, through fontconfig, the installed family that draws a character or stands for a generic
 * family. FamilyFor answers from its cache where it can; otherwise it looks for a character of
 * emoji presentation in the emoji list first, and in the language's list if that gives none.
 * FirstWith sorts a list at its first search and later just walks it, whereas GenericFacesOf asks
 * for single best matches. The caches grow on use and take no lock, so two threads must not call
 * one object at the same time.
 */
#include "render/litehtml/fallback_faces.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vellis::native {
namespace {

using PatternOwner = UniqueHandle<FcPattern*, CallOnClose<FcPatternDestroy>>;
using CharSetOwner = UniqueHandle<FcCharSet*, CallOnClose<FcCharSetDestroy>>;

// Chromium draws with outline faces only.
bool IsOutlineFace(FcPattern* face) {
    FcChar8* format = nullptr;
    // A face that does not tell its format counts as no outline face.
    if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch || format == nullptr) return false;
    const char* name = reinterpret_cast<const char*>(format);
    return std::strcmp(name, "TrueType") == 0 || std::strcmp(name, "CFF") == 0;
}

// Both ends belong to the range. The table below must stay sorted and without overlaps, since
// HasEmojiPresentation searches it by halves.
struct Range {
    std::uint32_t first, last;
};

// Unicode's Emoji_Presentation characters (emoji-data.txt, Unicode 15).
constexpr Range kEmojiPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C},
    {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8},
    {0x1FAF0, 0x1FAF8},
};

// The family fontconfig matches best for the pattern: a family (or none),
// a character it must have and a language.
std::string BestFace(const char* family, std::uint32_t character, const std::string& language) {
    const PatternOwner pattern(FcPatternCreate());
    const CharSetOwner characters(FcCharSetCreate());
    if (!pattern || !characters) return {};
    if (family != nullptr) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcCharSetAddChar(characters.get(), character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // before the defaults.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternOwner match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* found = nullptr;
    FcCharSet* has = nullptr;
    // fontconfig returns its closest face even when that face lacks the character, so the match's
    // own character set is asked before its name is used.
    if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &found) == FcResultMatch && found != nullptr &&
        FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, character)) {
        return reinterpret_cast<const char*>(found);
    }
    return {};
}

// A character that every Chinese, Japanese and Korean face has and no
// other face: Chromium picks the faces of those languages by it.
constexpr std::uint32_t kHanCharacter = 0x776E;

// Takes the bare tag or one with subtags: "zh" and "zh-tw" are "zh", "zho" is not. Case counts, so
// the language must come in lower case.
bool IsLanguage(const std::string& language, const char* primary) {
    const std::size_t length = std::strlen(primary);
    return language.compare(0, length, primary) == 0 && (language.size() == length || language[length] == '-');
}

}  // namespace

bool HasEmojiPresentation(std::uint32_t character) {
    // Finds the first range that starts after the character; only the one before it can hold the
    // character. For 0x23EB that is 0x23E9 to 0x23EC, which holds it; 0x23ED gets the same range
    // but lies past its end. Below 0x231A there is no range before, and std::prev must not be
    // reached.
    const auto after = std::upper_bound(std::begin(kEmojiPresentation), std::end(kEmojiPresentation), character,
                                        [](std::uint32_t c, const Range& range) { return c < range.first; });
    return after != std::begin(kEmojiPresentation) && character <= std::prev(after)->last;
}

// The reference stays good as long as the object: entries are not erased, and an unordered_map
// leaves its elements in place when it grows.
const std::string& FallbackFaces::FamilyFor(std::uint32_t character, const std::string& language) {
    auto& families = families_[language];
    const auto known = families.find(character);
    if (known != families.end()) return known->second;
    std::string family;
    if (HasEmojiPresentation(character)) family = FirstWith(emoji_, character);
    if (family.empty()) family = FirstWith(SortedFor(language), character);
    // An empty family is kept too, so a character that no face has is searched for once per
    // language.
    return families.emplace(character, std::move(family)).first->second;
}

FallbackFaces::SortedFaces& FallbackFaces::SortedFor(const std::string& language) {
    std::unique_ptr<SortedFaces>& sorted = text_[language];
    // The list is kept under the language as given, so the empty one and "en-us" each sort a list
    // of their own.
    if (!sorted) sorted = std::make_unique<SortedFaces>(language.empty() ? "en-us" : language);
    return *sorted;
}

const LanguageFaces* FallbackFaces::GenericFacesOf(const std::string& language) {
    if (!IsLanguage(language, "ja") && !IsLanguage(language, "zh") && !IsLanguage(language, "ko")) return nullptr;
    std::unique_ptr<LanguageFaces>& faces = generic_faces_[language];
    if (!faces) {
        // As Chromium draws them, measured: the standard family in the
        // language's sans-serif face, serif and sans-serif in the ones
        // fontconfig gives for them, monospace only in Japanese.
        faces = std::make_unique<LanguageFaces>();
        faces->standard = BestFace(nullptr, kHanCharacter, language);
        faces->serif = BestFace("serif", kHanCharacter, language);
        faces->sans_serif = BestFace("sans-serif", kHanCharacter, language);
        if (IsLanguage(language, "ja")) faces->monospace = BestFace("monospace", kHanCharacter, language);
    }
    return faces.get();
}

std::string FallbackFaces::FirstWith(SortedFaces& sorted, std::uint32_t character) {
    if (!sorted.sorted) {
        // Set before the work, so that a sort that fails is not tried again: later searches of
        // this list then end at the null check below.
        sorted.sorted = true;
        const PatternOwner pattern(FcPatternCreate());
        if (!pattern) return {};
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(sorted.language.c_str()));
        // This only moves scalable faces forward in the order; it removes none, which is why the
        // loop still tests each face's format.
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        // FcFalse keeps the faces that add no characters to those before them. Trimmed, the list
        // could lose an outline face behind a bitmap one that the loop passes over.
        sorted.faces.reset(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    }
    if (!sorted.faces) return {};
    for (int i = 0; i < sorted.faces->nfont; ++i) {
        FcPattern* face = sorted.faces->fonts[i];
        FcCharSet* characters = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, character) || !IsOutlineFace(face) ||
            FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr) {
            continue;
        }
        // The name belongs to the face's pattern; the returned string is a copy.
        return reinterpret_cast<const char*>(family);
    }
    return {};
}

}  // namespace vellis::native
