#include "render/litehtml/presentational_elements.h"

#include <cstring>
#include <string>

namespace vellis::native {
namespace {

bool IsDigits(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

}  // namespace

const char* ListStyleForType(const char* tag, const char* type) {
    if (tag == nullptr || type == nullptr) return nullptr;
    if (std::strcmp(tag, "ol") == 0) {
        // Case matters: "a" and "A" are different numberings.
        if (std::strcmp(type, "1") == 0) return "decimal";
        if (std::strcmp(type, "a") == 0) return "lower-alpha";
        if (std::strcmp(type, "A") == 0) return "upper-alpha";
        if (std::strcmp(type, "i") == 0) return "lower-roman";
        if (std::strcmp(type, "I") == 0) return "upper-roman";
        return nullptr;
    }
    if (std::strcmp(tag, "ul") == 0) {
        if (litehtml::t_strcasecmp(type, "disc") == 0) return "disc";
        if (litehtml::t_strcasecmp(type, "circle") == 0) return "circle";
        if (litehtml::t_strcasecmp(type, "square") == 0) return "square";
    }
    return nullptr;
}

TypedList::TypedList(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::html_tag>(document, std::move(context)) {}

void TypedList::parse_attributes() {
    if (const char* style = ListStyleForType(get_tagName(), get_attr("type"))) {
        m_style.add_property("list-style-type", style, nullptr, false, this);
    }
    FlowBlock<litehtml::html_tag>::parse_attributes();
}

TableCell::TableCell(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::el_td>(document, std::move(context)) {}

void TableCell::parse_attributes() {
    for (litehtml::element::ptr ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (std::strcmp(ancestor->get_tagName(), "table") != 0) continue;
        const char* padding = ancestor->get_attr("cellpadding");
        if (padding != nullptr && IsDigits(padding)) {
            m_style.add_property("padding", (std::string(padding) + "px").c_str(), nullptr, false, this);
        }
        break;
    }
    FlowBlock<litehtml::el_td>::parse_attributes();
}

}  // namespace vellis::native
