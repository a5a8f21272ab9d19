/*
 * Resolves a reference found in a page to embedded data or a normalised absolute local path;
 * whatever is neither gives an empty location. LocateResource() tries the forms in order: data
 * URI, file URL, other schemes and hosts (refused), absolute path, and last a path relative to the
 * base. Only that last case looks at the base.
 */
#include "render/litehtml/resource_location.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/text_helpers.h"
#include "render/litehtml/data_uri.h"

namespace vellis::native {
namespace {

// The URL's scheme in lower case ("http"), or empty when it has none.
std::string SchemeOf(std::string_view url) {
    std::size_t i = 0;
    while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' ||
                              url[i] == '.')) {
        ++i;
    }
    // The run must end at a colon and begin with a letter: "img/a:b" stops at the slash and has no
    // scheme.
    if (i == 0 || i >= url.size() || url[i] != ':' || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    return AsciiLowered(url.substr(0, i));
}

// The path part of a reference: no query, no fragment, "/" separators, decoded.
std::string PathPart(std::string_view reference) {
    const std::size_t end = reference.find_first_of("?#");
    std::string path(reference.substr(0, end));
    std::replace(path.begin(), path.end(), '\\', '/');
    // Decoding comes last, so an encoded "%3F" ends up as a question mark in the file name instead
    // of starting a query.
    return PercentDecoded(path);
}

// Works on the text alone: "/a/../b" becomes "/b" without touching the disk.
std::string Normalised(const std::filesystem::path& path) { return path.lexically_normal().string(); }

ResourceLocation LocalFile(std::string path) {
    if (path.empty()) return {};
    return {ResourceLocation::Kind::LocalFile, std::move(path)};
}

}  // namespace

std::string PathFromFileUrl(std::string_view url) {
    // The caller must have found the "file" scheme first; substr throws on a text shorter than
    // five characters.
    std::string_view rest = url.substr(5);  // after "file:"
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost") return {};
        if (slash == std::string_view::npos) return {};
        rest.remove_prefix(slash);
    }
    return PathPart(rest);
}

ResourceLocation LocateResource(std::string_view url, std::string_view base) {
    url = Trimmed(url);
    if (url.empty()) return {};
    if (IsDataUri(url)) return {ResourceLocation::Kind::Embedded, std::string(url)};

    const std::string scheme = SchemeOf(url);
    if (scheme == "file") {
        const std::string path = PathFromFileUrl(url);
        if (path.empty() || path.front() != '/') return {};
        return LocalFile(Normalised(path));
    }
    if (!scheme.empty()) return {};         // http:, https:, mailto:, a drive letter...
    if (url.substr(0, 2) == "//") return {};  // another host
    if (url.front() == '/') return LocalFile(Normalised(PathPart(url)));

    base = Trimmed(base);
    if (base.empty()) return {};
    std::string base_path;
    const std::string base_scheme = SchemeOf(base);
    if (base_scheme == "file") {
        base_path = PathFromFileUrl(base);
    } else if (base_scheme.empty()) {
        base_path = std::string(base);
    }
    if (base_path.empty() || base_path.front() != '/') return {};
    // A base ending in a slash is itself the folder, otherwise its last part is dropped:
    // "img/c.png" against "/a/b.html" gives "/a/img/c.png".
    const std::filesystem::path folder =
        base_path.back() == '/' ? std::filesystem::path(base_path) : std::filesystem::path(base_path).parent_path();
    return LocalFile(Normalised(folder / PathPart(url)));
}

}  // namespace vellis::native
