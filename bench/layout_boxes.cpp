// Lays out pages with the native engine and prints their boxes, the way
// chromium_layout.mjs prints Chromium's, for bench/layout_cases.py.
// Usage: vellis_layout_boxes WIDTH PAGE.html...
// Prints one JSON line per page: {"height", "width", "boxes": {id: [x, y,
// width, height]}}, or {"error": ...}.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/whole_file.h"
#include "render/litehtml/litehtml_document.h"
#include "render/litehtml/marked_boxes.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void PrintPage(const char* path, int width) {
    const auto bytes = vellis::platform::ReadWholeFile(path, std::size_t{64} << 20);
    vellis::native::LitehtmlDocument document;
    // Relative pictures and style sheets resolve beside the page, as the plug-in resolves them.
    document.SetStreamBase(path);
    if (!bytes.ok() || !document.LoadFromStream(bytes->data(), static_cast<uint32_t>(bytes->size())).ok()) {
        std::printf("{\"error\": %s}\n", Quoted(std::string("cannot load ") + path).c_str());
        return;
    }
    document.SetExtent({width, 600});
    const litehtml::element::ptr root = document.LaidOutRoot();
    const auto size = document.ContentSize();
    if (!root || !size) {
        std::printf("{\"error\": %s}\n", Quoted(std::string("cannot lay out ") + path).c_str());
        return;
    }
    std::string boxes;
    for (const auto& box : vellis::native::MarkedBoxes(root)) {
        if (!boxes.empty()) boxes += ", ";
        boxes += Quoted(box.id) + ": [" + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " +
                 std::to_string(box.width) + ", " + std::to_string(box.height) + "]";
    }
    std::printf("{\"height\": %d, \"width\": %d, \"boxes\": {%s}}\n", size->height, size->width, boxes.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WIDTH PAGE.html...\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    for (int i = 2; i < argc; ++i) PrintPage(argv[i], width);
    return 0;
}
