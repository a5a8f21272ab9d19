/*
 * Reads a regular file into memory, with its size held against the limit before and after the
 * read.
 */
#include "render/litehtml/file_reading.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vellis::native {

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The file may have grown since its size was asked, so the bytes read are counted again;
    // exactly `limit` bytes still pass.
    if (in.bad() || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace vellis::native
