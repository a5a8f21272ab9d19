#include "render/litehtml/details_element.h"

#include <cstring>

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

namespace vellis::native {
namespace {

// The summary a browser shows for details without one: the closed or open
// triangle, as the master sheet draws it for a page's own summaries.
constexpr const char* kClosedMarker = "\xE2\x96\xB8";  // U+25B8
constexpr const char* kOpenMarker = "\xE2\x96\xBE";    // U+25BE
constexpr const char* kDefaultSummary = "Details";

}  // namespace

DetailsElement::DetailsElement(const std::shared_ptr<litehtml::document>& document,
                               std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::html_tag>(document, std::move(context)) {}

litehtml::element::ptr DetailsElement::Summary() const {
    for (const litehtml::element::ptr& child : m_children) {
        if (std::strcmp(child->get_tagName(), "summary") == 0) return child;
    }
    return nullptr;
}

void DetailsElement::AddDefaultSummary() {
    const std::shared_ptr<litehtml::document> document = get_document();
    if (!document) return;
    auto summary = std::make_shared<litehtml::html_tag>(document);
    summary->set_tagName("summary");
    // Styles were matched before this element was made: the summary
    // carries its own.
    summary->set_attr("style", "display: block");
    const bool open = get_attr("open") != nullptr;
    // A shape in browsers: the face that has the character leaves the line as it is.
    auto marker = std::make_shared<litehtml::html_tag>(document);
    marker->set_tagName("span");
    marker->set_attr("style", "line-height: 1em");
    marker->appendChild(std::make_shared<litehtml::el_text>(open ? kOpenMarker : kClosedMarker, document));
    summary->appendChild(marker);
    summary->appendChild(std::make_shared<litehtml::el_space>(" ", document));
    summary->appendChild(std::make_shared<litehtml::el_text>(kDefaultSummary, document));
    summary->parent(shared_from_this());
    m_children.insert(m_children.begin(), summary);
}

void DetailsElement::parse_styles(bool is_reparse) {
    if (!Summary()) AddDefaultSummary();
    if (get_attr("open") == nullptr) {
        // Closed: the summary alone is laid out and drawn.
        const litehtml::element::ptr summary = Summary();
        for (auto child = m_children.begin(); child != m_children.end();) {
            if (*child == summary) {
                ++child;
            } else {
                (*child)->parent(nullptr);
                child = m_children.erase(child);
            }
        }
    }
    FlowBlock<litehtml::html_tag>::parse_styles(is_reparse);
}

}  // namespace vellis::native
