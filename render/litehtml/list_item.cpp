#include "render/litehtml/list_item.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace vellis::native {
namespace {

int NumberAttribute(const litehtml::element& element, const char* name, int fallback) {
    const char* value = element.get_attr(name);
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    return end != value ? static_cast<int>(number) : fallback;
}

}  // namespace

ListItem::ListItem(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::html_tag>(document, std::move(context)) {}

int ListItem::render(int x, int y, int max_width, bool second_pass) {
    if (HasNumberedMarker() && !numbered_) {
        if (const litehtml::element::ptr list = parent()) NumberItemsOf(*list);
        numbered_ = true;
    }
    return FlowBlock<litehtml::html_tag>::render(x, y, max_width, second_pass);
}

// Disc, circle and square markers carry no number.
bool ListItem::HasNumberedMarker() const { return m_list_style_type >= litehtml::list_style_type_armenian; }

// All the list's items in one walk: numbering each item on its own by
// counting those before it took the square of the list's length.
void ListItem::NumberItemsOf(const litehtml::element& list) {
    int number = NumberAttribute(list, "start", 1);
    for (std::size_t i = 0; i < list.get_children_count(); ++i) {
        const litehtml::element::ptr item = list.get_child(static_cast<int>(i));
        if (std::strcmp(item->get_tagName(), "li") != 0) continue;
        number = NumberAttribute(*item, "value", number);
        auto* list_item = dynamic_cast<ListItem*>(item.get());
        if (list_item != nullptr && list_item->HasNumberedMarker() && !list_item->numbered_) {
            list_item->set_attr("list_index", std::to_string(number).c_str());
            list_item->numbered_ = true;
        }
        ++number;
    }
}

}  // namespace vellis::native
