#include "render/litehtml/form_control.h"

#include <cstring>
#include <string>

#include <litehtml/el_text.h>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

// What an input shows, by its type (in lower case): a label on a button,
// or a field.
enum class InputKind { Field, Button, File, Box, Hidden };

InputKind KindOf(const std::string& type) {
    if (type == "hidden") return InputKind::Hidden;
    if (type == "submit" || type == "reset" || type == "button") return InputKind::Button;
    if (type == "file") return InputKind::File;
    if (type == "checkbox" || type == "radio") return InputKind::Box;
    return InputKind::Field;
}

const char* DefaultLabel(const std::string& type) {
    if (type == "submit") return "Submit";
    if (type == "reset") return "Reset";
    return "";
}

// A field keeps its line even when empty, as the text typed into it would.
constexpr const char* kEmptyField = "\xC2\xA0";  // U+00A0

}  // namespace

FormControl::FormControl(const std::shared_ptr<litehtml::document>& document,
                         std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::html_tag>(document, std::move(context)) {}

void FormControl::AddText(const litehtml::element::ptr& parent, const char* text) {
    const std::shared_ptr<litehtml::document> document = get_document();
    parent->appendChild(std::make_shared<litehtml::el_text>(text, document));
}

void FormControl::parse_styles(bool is_reparse) {
    if (!shown_) {
        shown_ = true;
        const char* tag = get_tagName();
        if (std::strcmp(tag, "input") == 0) {
            const std::string type = AsciiLowered(get_attr("type", ""));
            switch (KindOf(type)) {
            case InputKind::Button: {
                const char* value = get_attr("value");
                AddText(shared_from_this(), value != nullptr ? value : DefaultLabel(type));
                break;
            }
            case InputKind::Field:
                AddText(shared_from_this(), kEmptyField);
                break;
            case InputKind::File: {
                // The button, then the note beside it.
                const std::shared_ptr<litehtml::document> document = get_document();
                auto button = std::make_shared<litehtml::html_tag>(document);
                button->set_tagName("span");
                // Styles were matched before this element was made: the
                // button carries its own.
                button->set_attr("style",
                                 "padding:2px 7px;border:1px solid #767676;border-radius:2px;"
                                 "background-color:#efefef;margin-right:4px");
                AddText(button, "Choose File");
                appendChild(button);
                AddText(shared_from_this(), "No file chosen");
                break;
            }
            case InputKind::Box:
            case InputKind::Hidden:
                break;
            }
        } else if (std::strcmp(tag, "select") == 0) {
            // A select shows its first option; the options themselves are
            // not laid out (see the master sheet).
            std::string first;
            for (const litehtml::element::ptr& child : m_children) {
                if (std::strcmp(child->get_tagName(), "option") == 0) {
                    child->get_text(first);
                    break;
                }
            }
            AddText(shared_from_this(), first.empty() ? kEmptyField : first.c_str());
        }
    }
    FlowBlock<litehtml::html_tag>::parse_styles(is_reparse);
}

}  // namespace vellis::native
