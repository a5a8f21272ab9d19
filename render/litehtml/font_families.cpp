#include "render/litehtml/font_families.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

// Faces that stand for each generic family, best first; the CJK faces give
// Japanese text the matching style, with full-width kana and punctuation
// as browsers show them by default. Browsers take serif and sans-serif
// text in the faces that match Times New Roman and Arial, and monospace
// text in the face fontconfig gives for "monospace".
constexpr std::array<const char*, 4> kSerifFaces{"Liberation Serif", "DejaVu Serif", "IPAMincho", "IPAPMincho"};
constexpr std::array<const char*, 4> kSansSerifFaces{"Liberation Sans", "DejaVu Sans", "IPAGothic", "IPAPGothic"};
constexpr std::array<const char*, 4> kMonospaceFaces{"monospace", "IPAGothic", nullptr, nullptr};

struct Generic {
    const char* name;
    const std::array<const char*, 4>* faces;  // null entries end the list early
    const char* fontconfig_name;              // used when none of the faces is installed
};

constexpr Generic kGenerics[] = {
    {"serif", &kSerifFaces, "serif"},
    {"sans-serif", &kSansSerifFaces, "sans-serif"},
    {"monospace", &kMonospaceFaces, "monospace"},
    {"cursive", &kSerifFaces, "serif"},
    {"fantasy", &kSansSerifFaces, "sans-serif"},
    {"system-ui", &kSansSerifFaces, "sans-serif"},
    {"ui-serif", &kSerifFaces, "serif"},
    {"ui-sans-serif", &kSansSerifFaces, "sans-serif"},
    {"ui-monospace", &kMonospaceFaces, "monospace"},
};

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

}  // namespace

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
    const std::string lowered = AsciiLowered(name);
    // Named as such, fontconfig would rank it below the faces listed after.
    if (lowered == "monospace") return monospace_.empty() ? "monospace" : monospace_;
    for (const std::string& family : installed_) {
        if (AsciiLowered(family) == lowered) return family;
    }
    return {};
}

void FontFamilyResolver::AppendInstalled(const char* const* faces, std::size_t count,
                                         std::vector<std::string>& out) const {
    for (std::size_t i = 0; i < count && faces[i] != nullptr; ++i) {
        std::string installed = Installed(faces[i]);
        if (!installed.empty()) AppendOnce(std::move(installed), out);
    }
}

std::string FontFamilyResolver::Resolve(std::string_view css_families) const {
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
            AppendInstalled(&substitute->face, 1, families);
        }
    }
    if (generic == nullptr) generic = &kGenerics[0];
    const std::size_t before = families.size();
    AppendInstalled(generic->faces->data(), generic->faces->size(), families);
    if (families.size() == before) AppendOnce(generic->fontconfig_name, families);

    std::string joined;
    for (const std::string& family : families) {
        if (!joined.empty()) joined += ',';
        joined += family;
    }
    return joined;
}

}  // namespace vellis::native
