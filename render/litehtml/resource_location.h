// Where a URL in a page leads. Only local files and data: URIs are ever
// read: http:, https: and every other scheme are refused, so nothing is
// fetched from the network.
#pragma once

#include <string>
#include <string_view>

namespace vellis::native {

struct ResourceLocation {
    enum class Kind { Refused, LocalFile, Embedded };
    Kind kind = Kind::Refused;
    std::string target;  // LocalFile: an absolute path; Embedded: the data: URI
};

// `base` is what relative URLs resolve against: the absolute path of the
// document or style sheet that refers to the resource (a path ending in "/"
// names a folder), a file: URL, or empty for a page read from memory, which
// resolves nothing relative.
ResourceLocation LocateResource(std::string_view url, std::string_view base);

// The local path of a file: URL, or empty when it names another host.
std::string PathFromFileUrl(std::string_view url);

}  // namespace vellis::native
