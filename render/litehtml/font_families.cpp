#include "render/litehtml/font_families.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

// The faces that stand for each generic family, the first installed one
// taken: browsers draw serif and sans-serif text in the faces that match
// Times New Roman and Arial, and monospace text in the face fontconfig
// gives for "monospace". The characters such a face lacks go to other
// faces one by one (FallbackFaces), not to faces listed here.
constexpr std::array<const char*, 4> kSerifFaces{"Liberation Serif", "DejaVu Serif", nullptr, nullptr};
constexpr std::array<const char*, 4> kSansSerifFaces{"Liberation Sans", "DejaVu Sans", nullptr, nullptr};
constexpr std::array<const char*, 4> kMonospaceFaces{"monospace", nullptr, nullptr, nullptr};

struct Generic {
    const char* name;
    const std::array<const char*, 4>* faces;  // null entries end the list early
    const char* fontconfig_name;              // used when none of the faces is installed
    std::string LanguageFaces::*language_face;
};

constexpr Generic kGenerics[] = {
    {kStandardFamily, &kSerifFaces, "serif", &LanguageFaces::standard},
    {"serif", &kSerifFaces, "serif", &LanguageFaces::serif},
    {"sans-serif", &kSansSerifFaces, "sans-serif", &LanguageFaces::sans_serif},
    {"monospace", &kMonospaceFaces, "monospace", &LanguageFaces::monospace},
    {"cursive", &kSerifFaces, "serif", &LanguageFaces::standard},
    {"fantasy", &kSansSerifFaces, "sans-serif", &LanguageFaces::standard},
    {"system-ui", &kSansSerifFaces, "sans-serif", &LanguageFaces::sans_serif},
    {"ui-serif", &kSerifFaces, "serif", &LanguageFaces::serif},
    {"ui-sans-serif", &kSansSerifFaces, "sans-serif", &LanguageFaces::sans_serif},
    {"ui-monospace", &kMonospaceFaces, "monospace", &LanguageFaces::monospace},
};

// The names a font-family value carries its facts in.
constexpr std::string_view kFactsPrefix = "-vellis-";
constexpr std::string_view kLanguagePrefix = "-vellis-language-";
constexpr std::string_view kSizePrefix = "-vellis-size-";

// Faces that pages name after other systems, and their installed stand-ins:
// only faces made with the same metrics, the only substitutes browsers
// take; for any other face that is not installed they go on to the next
// name of the list.
struct Substitute {
    const char* name;  // lower case
    const char* face;
};

constexpr Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times", "Liberation Serif"},
    {"times new roman", "Liberation Serif"},
    {"courier", "Liberation Mono"},
    {"courier new", "Liberation Mono"},
};

const Generic* FindGeneric(const std::string& lowered) {
    for (const Generic& generic : kGenerics) {
        if (lowered == generic.name) return &generic;
    }
    return nullptr;
}

const Substitute* FindSubstitute(const std::string& lowered) {
    for (const Substitute& substitute : kSubstitutes) {
        if (lowered == substitute.name) return &substitute;
    }
    return nullptr;
}

void AppendOnce(std::string name, std::vector<std::string>& out) {
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The value's text with the names of carried facts taken out.
std::string WithoutFacts(std::string_view css_families) {
    std::string out;
    for (std::string_view part : SplitAt(css_families, ',')) {
        if (StartsWith(Trimmed(Trimmed(part), "\"'"), kFactsPrefix)) continue;
        if (!out.empty()) out += ',';
        out += part;
    }
    return out;
}

}  // namespace

std::string WithFacts(std::string_view css_families, const FontFacts& facts) {
    std::string out = WithoutFacts(css_families);
    if (facts.language.empty() && facts.size_px <= 0) return out;
    if (Trimmed(out).empty()) out = kStandardFamily;
    if (!facts.language.empty()) out += ", " + std::string(kLanguagePrefix) + facts.language;
    if (facts.size_px > 0) out += ", " + std::string(kSizePrefix) + DecimalText(facts.size_px, 3);
    return out;
}

FontFacts FactsOf(std::string_view css_families) {
    FontFacts facts;
    for (const std::string& name : SplitFamilyList(css_families)) {
        if (StartsWith(name, kLanguagePrefix)) {
            facts.language = name.substr(kLanguagePrefix.size());
        } else if (StartsWith(name, kSizePrefix)) {
            facts.size_px = ParseDecimal(name.substr(kSizePrefix.size())).value_or(0);
        }
    }
    return facts;
}

std::vector<std::string> SplitFamilyList(std::string_view css_families) {
    std::vector<std::string> names;
    std::string current;
    char quote = 0;
    bool quoted = false;
    auto finish = [&] {
        std::string name = quoted ? current : std::string(Trimmed(current));
        if (!quoted) {
            // Unquoted names are identifiers: runs of white space count as one.
            std::string collapsed;
            for (char c : name) {
                if (IsAsciiSpace(c)) {
                    if (!collapsed.empty() && collapsed.back() != ' ') collapsed.push_back(' ');
                } else {
                    collapsed.push_back(c);
                }
            }
            name = collapsed;
        }
        if (!name.empty()) names.push_back(std::move(name));
        current.clear();
        quoted = false;
    };
    for (char c : css_families) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                current.push_back(c);
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            quoted = true;
            current.clear();
        } else if (c == ',') {
            finish();
        } else if (!quoted) {
            current.push_back(c);
        }
    }
    finish();
    return names;
}

FontFamilyResolver::FontFamilyResolver(const std::vector<std::string>& installed, std::string monospace)
    : installed_(installed), monospace_(std::move(monospace)) {}

std::string FontFamilyResolver::Installed(std::string_view name) const {
    // Named as such, fontconfig would rank it below the faces listed after.
    if (EqualsIgnoringAsciiCase(name, "monospace")) return monospace_.empty() ? "monospace" : monospace_;
    for (const std::string& family : installed_) {
        if (EqualsIgnoringAsciiCase(family, name)) return family;
    }
    return {};
}

std::string FontFamilyResolver::FirstInstalled(const char* const* faces, std::size_t count) const {
    for (std::size_t i = 0; i < count && faces[i] != nullptr; ++i) {
        std::string installed = Installed(faces[i]);
        if (!installed.empty()) return installed;
    }
    return {};
}

std::string FontFamilyResolver::Resolve(std::string_view css_families, const LanguageFaces* language) const {
    std::vector<std::string> families;
    const Generic* generic = nullptr;
    for (const std::string& name : SplitFamilyList(css_families)) {
        const std::string lowered = AsciiLowered(name);
        generic = FindGeneric(lowered);
        if (generic != nullptr) break;  // a generic family matches every text: later names never apply
        std::string installed = Installed(name);
        if (!installed.empty()) {
            AppendOnce(std::move(installed), families);
        } else if (const Substitute* substitute = FindSubstitute(lowered)) {
            std::string face = FirstInstalled(&substitute->face, 1);
            if (!face.empty()) AppendOnce(std::move(face), families);
        }
    }
    if (generic == nullptr) generic = &kGenerics[0];
    std::string face = language != nullptr ? language->*(generic->language_face) : std::string();
    if (face.empty()) face = FirstInstalled(generic->faces->data(), generic->faces->size());
    AppendOnce(face.empty() ? generic->fontconfig_name : std::move(face), families);

    std::string joined;
    for (const std::string& family : families) {
        if (!joined.empty()) joined += ',';
        joined += family;
    }
    return joined;
}

}  // namespace vellis::native
