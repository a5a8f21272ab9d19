/*
 * Loads HTML into the engine and copies out the page size and marked boxes as plain values, so
 * callers hold nothing of the document.
 */
#include "tests/native/page_layout.h"

#include "render/litehtml/litehtml_document.h"
#include "render/litehtml/marked_boxes.h"

namespace vellis::testing {

std::optional<PageLayout> LayOutPage(const std::string& html, int width) {
    native::LitehtmlDocument document;
    if (!document.LoadFromStream(html.data(), static_cast<uint32_t>(html.size()))) return std::nullopt;
    document.SetExtent({width, 600});
    const litehtml::element::ptr root = document.LaidOutRoot();
    const std::optional<PixelSize> size = document.ContentSize();
    if (!root || !size) return std::nullopt;
    PageLayout layout;
    layout.width = size->width;
    layout.height = size->height;
    for (const native::MarkedBox& box : native::MarkedBoxes(root)) {
        // emplace keeps the first box when an id occurs twice.
        layout.boxes.emplace(box.id, LaidOutBox{box.x, box.y, box.width, box.height});
    }
    return layout;
}

}  // namespace vellis::testing
