// Test support: small image files made on the spot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vellis::testing {

// Writes a PNG of one colour; false when cairo cannot write it.
bool WriteSolidPng(const std::filesystem::path& path, int width, int height, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue);

// Writes a JPEG of one colour through gdk-pixbuf; false when it cannot.
bool WriteSolidJpeg(const std::filesystem::path& path, int width, int height, std::uint8_t red, std::uint8_t green,
                    std::uint8_t blue);

// A 1 x 1 GIF whose one pixel is pure red.
std::string RedPixelGif();

// "data:<type>;base64,..." for the bytes.
std::string DataUri(const std::string& type, const std::string& bytes);
inline std::string PngDataUri(const std::string& png_bytes) { return DataUri("image/png", png_bytes); }

}  // namespace vellis::testing
