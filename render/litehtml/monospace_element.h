// Elements the master sheet sets in monospace (code, kbd, samp, tt, pre and
// the like). Browsers draw the generic monospace family at 13 pixels where
// other text is 16, but only when "monospace" is the element's whole font
// list: a page's `font-family: Menlo, monospace` keeps the size of the text
// around it. The master sheet's smaller size (written 0.8125em) gives way to
// the parent's size when the page names other faces and no size of its own.
#pragma once

#include <string_view>
#include <utility>

#include <litehtml/litehtml.h>

namespace vellis::native {

// The master sheet's size for monospace text, as written there.
inline constexpr const char* kMonospaceSize = "0.8125em";

// Whether the CSS font-family value is "monospace" and nothing else.
bool IsGenericMonospaceOnly(const char* families);

template <typename Base>
class MonospaceElement final : public Base {
public:
    template <typename... Arguments>
    explicit MonospaceElement(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

    void parse_styles(bool is_reparse) override {
        const char* size = this->get_style_property("font-size", false, nullptr);
        if (size != nullptr && std::string_view(size) == kMonospaceSize &&
            !IsGenericMonospaceOnly(this->get_style_property("font-family", true, nullptr))) {
            this->m_style.add_property("font-size", "1em", nullptr, false, this);
        }
        Base::parse_styles(is_reparse);
    }
};

}  // namespace vellis::native
