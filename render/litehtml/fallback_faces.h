// The faces browsers draw characters in that no face of the page's font
// list has: Chromium asks fontconfig for the best face with the character
// for the content's language (its default, English, as the engine never
// reads lang attributes), and emoji of emoji presentation for the colour
// emoji face first. Here fontconfig sorts its faces once for each of the
// two languages, and a character goes to the first face of the sorted list
// that has it, which is the face fontconfig would match for it.
#pragma once

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/unique_handle.h"

namespace vellis::native {

class FallbackFaces {
public:
    FallbackFaces() = default;
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // The family of the face that draws the character; empty when no
    // installed face has it.
    const std::string& FamilyFor(std::uint32_t character);

private:
    using FontSetOwner = UniqueHandle<FcFontSet*, CallOnClose<FcFontSetDestroy>>;

    // fontconfig's faces in its order for the language, sorted on first use.
    struct SortedFaces {
        explicit SortedFaces(const char* for_language) : language(for_language) {}
        const char* language;
        FontSetOwner faces;
        bool sorted = false;
    };

    static std::string FirstWith(SortedFaces& sorted, std::uint32_t character);

    SortedFaces text_{"en-us"};
    SortedFaces emoji_{"und-zsye"};
    std::unordered_map<std::uint32_t, std::string> families_;
};

// Whether the character shows as an emoji picture by default (Unicode's
// Emoji_Presentation), not as text.
bool HasEmojiPresentation(std::uint32_t character);

}  // namespace vellis::native
