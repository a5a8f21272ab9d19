// Test support: small image files made on the spot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vellis::testing {

// Writes a PNG of one colour; false when cairo cannot write it.
bool WriteSolidPng(const std::filesystem::path& path, int width, int height, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue);

// "data:image/png;base64,..." for the bytes.
std::string PngDataUri(const std::string& png_bytes);

}  // namespace vellis::testing
