/*
 * Maps picture formats to and from their names and file extensions, all from the one table
 * kFormats. Lookups by user text ignore ASCII letter case and give an empty optional when nothing
 * matches; lookups by format go through EntryOf. Only FormatsWritten asks BuildWrites, so a format
 * can be recognised here and still not be writable.
 */
#include "tools/vellis/image_formats.h"

#include "base/text_helpers.h"

namespace vellis::cli {
namespace {

struct FormatEntry {
    ImageFormat format;
    const char* name;
    const char* extensions[2];  // the first is the one the command gives new files
    const char* listed_as;
};

// The order is the one users see in FormatsWritten, and the first entry is what EntryOf falls back
// to for a value without a row.
constexpr FormatEntry kFormats[] = {
    {ImageFormat::Png, "png", {".png", nullptr}, "png"},
    {ImageFormat::Bmp, "bmp", {".bmp", nullptr}, "bmp"},
    {ImageFormat::Jpeg, "jpeg", {".jpg", ".jpeg"}, "jpeg (.jpg, .jpeg)"},
    {ImageFormat::Webp, "webp", {".webp", nullptr}, "webp"},
};

const FormatEntry& EntryOf(ImageFormat format) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.format == format) return entry;
    }
    return kFormats[0];
}

}  // namespace

std::optional<ImageFormat> FormatNamed(std::string_view name) {
    // "jpg" needs its own test because the table holds one name per format, and that one is
    // "jpeg".
    if (EqualsIgnoringAsciiCase(name, "jpg")) return ImageFormat::Jpeg;
    for (const FormatEntry& entry : kFormats) {
        if (EqualsIgnoringAsciiCase(name, entry.name)) return entry.format;
    }
    return std::nullopt;
}

std::optional<ImageFormat> FormatOfFileName(std::string_view path) {
    for (const FormatEntry& entry : kFormats) {
        for (const char* extension : entry.extensions) {
            // Unused extension slots are null and must be skipped. "Photo.JPEG" fails on ".jpg"
            // and matches the second slot.
            if (extension && EndsWithIgnoringAsciiCase(path, extension)) return entry.format;
        }
    }
    return std::nullopt;
}

const char* FormatName(ImageFormat format) { return EntryOf(format).name; }

const char* FormatExtension(ImageFormat format) { return EntryOf(format).extensions[0]; }

bool FormatTakesQuality(ImageFormat format) { return format == ImageFormat::Jpeg || format == ImageFormat::Webp; }

std::string FormatsWritten() {
    std::string list;
    for (const FormatEntry& entry : kFormats) {
        // Where WebP has no writer the list ends after "jpeg (.jpg, .jpeg)".
        if (!BuildWrites(entry.format)) continue;
        if (!list.empty()) list += ", ";
        list += entry.listed_as;
    }
    return list;
}

}  // namespace vellis::cli
