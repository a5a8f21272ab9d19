// The faces browsers draw characters in that no face of the page's font
// list has: Chromium asks fontconfig for the best face with the character
// for the content's language (English where the page names none), and for
// emoji of emoji presentation for the colour emoji face first. Here
// fontconfig sorts its faces once for each language, and a character goes
// to the first face of the sorted list that has it, which is the face
// fontconfig would match for it. And the faces Chromium gives the generic
// families of the languages with faces of their own.
#pragma once

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/litehtml/font_families.h"

#include "base/unique_handle.h"

namespace vellis::native {

class FallbackFaces {
public:
    FallbackFaces() = default;
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // The family of the face that draws the character in text of the
    // language (lower case; empty for the default); empty when no installed
    // face has it.
    const std::string& FamilyFor(std::uint32_t character, const std::string& language = {});

    // The faces of the generic families of a Chinese, Japanese or Korean
    // language; null for other languages.
    const LanguageFaces* GenericFacesOf(const std::string& language);

private:
    using FontSetOwner = UniqueHandle<FcFontSet*, CallOnClose<FcFontSetDestroy>>;

    // fontconfig's faces in its order for the language, sorted on first use.
    struct SortedFaces {
        explicit SortedFaces(std::string for_language) : language(std::move(for_language)) {}
        std::string language;
        FontSetOwner faces;
        bool sorted = false;
    };

    static std::string FirstWith(SortedFaces& sorted, std::uint32_t character);
    SortedFaces& SortedFor(const std::string& language);

    SortedFaces emoji_{"und-zsye"};
    std::map<std::string, std::unique_ptr<SortedFaces>> text_;  // by language
    std::map<std::string, std::unordered_map<std::uint32_t, std::string>> families_;
    std::map<std::string, std::unique_ptr<LanguageFaces>> generic_faces_;
};

// Whether the character shows as an emoji picture by default (Unicode's
// Emoji_Presentation), not as text.
bool HasEmojiPresentation(std::uint32_t character);

}  // namespace vellis::native
