#include "render/litehtml/form_control.h"

#include <cctype>
#include <cstring>
#include <string>

#include <litehtml/el_text.h>

namespace vellis::native {
namespace {

std::string Lowercase(const char* text) {
    std::string lower = text == nullptr ? "" : text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// What an input shows, by its type: a label on a button, or a field.
enum class InputKind { Field, Button, File, Box, Hidden };

InputKind KindOf(const char* type) {
    const std::string lower = Lowercase(type);
    if (lower == "hidden") return InputKind::Hidden;
    if (lower == "submit" || lower == "reset" || lower == "button") return InputKind::Button;
    if (lower == "file") return InputKind::File;
    if (lower == "checkbox" || lower == "radio") return InputKind::Box;
    return InputKind::Field;
}

const char* DefaultLabel(const char* type) {
    const std::string lower = Lowercase(type);
    if (lower == "submit") return "Submit";
    if (lower == "reset") return "Reset";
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
            const char* type = get_attr("type");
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
