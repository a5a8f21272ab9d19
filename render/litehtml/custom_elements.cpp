/*
 * Picks the class that stands for an HTML tag while litehtml builds a page's element tree.
 * CreateCustomElement looks the tag up in a constant table that pairs names with factory
 * functions, and the factory builds the element from the document and the settings of the parse.
 * One shared signature lets classes with different constructor arguments sit in the same table. A
 * tag outside the table is either handed back to litehtml through a null result or made an Inline.
 */
#include "render/litehtml/custom_elements.h"

#include <cstring>

#include <litehtml/el_anchor.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_para.h>

#include "render/litehtml/details_element.h"
#include "render/litehtml/form_control.h"
#include "render/litehtml/inline_element.h"
#include "render/litehtml/line_break.h"
#include "render/litehtml/list_item.h"
#include "render/litehtml/missing_image.h"
#include "render/litehtml/presentational_elements.h"
#include "render/litehtml/script_element.h"
#include "render/litehtml/viewport_elements.h"

namespace vellis::native {
namespace {

using Attributes = litehtml::string_map;
using Document = std::shared_ptr<litehtml::document>;
using Element = std::shared_ptr<litehtml::element>;
using Factory = Element (*)(const Attributes&, const Document&, const ElementSettings&);

// Serves the classes built from a document and a flow context alone, so a tag with such a class
// needs only a line in the table. A class whose constructor takes other arguments needs a factory
// of its own, as Body and Image show.
template <typename T>
Element Flow(const Attributes&, const Document& document, const ElementSettings& settings) {
    return std::make_shared<T>(document, settings.flow);
}

Element Root(const Attributes&, const Document& document, const ElementSettings& settings) {
    return std::make_shared<ViewportRoot>(document, settings.flow);
}

// The body alone also receives the declarations meant for its inline style.
Element Body(const Attributes&, const Document& document, const ElementSettings& settings) {
    return std::make_shared<ViewportBody>(document, settings.body_declarations, settings.flow);
}

Element Break(const Attributes&, const Document& document, const ElementSettings&) {
    return std::make_shared<LineBreak>(document);
}

// PageImage takes the test of whether a picture can be shown in place of the flow context.
Element Image(const Attributes&, const Document& document, const ElementSettings& settings) {
    return std::make_shared<PageImage>(document, settings.image_loads);
}

// Reads through the flow pointer, so it relies on CreateCustomElement having turned away a null
// flow first.
Element Row(const Attributes&, const Document& document, const ElementSettings& settings) {
    return std::make_shared<TableRow>(document, settings.flow->rule_declarations());
}

struct CustomTag {
    const char* tag;
    Factory make;
};

using Block = FlowBlock<litehtml::html_tag>;
using Inline = InlineElement<litehtml::html_tag>;

// Block tags of the master sheet (except the body) collapse margins as
// browsers do; p and div keep litehtml's align attribute; a and font keep
// litehtml's links and attributes.
constexpr CustomTag kCustomTags[] = {
    {"html", Root},
    {"body", Body},
    {"br", Break},
    {"img", Image},
    {"sub", Flow<ScriptElement>},
    {"sup", Flow<ScriptElement>},
    {"p", Flow<FlowBlock<litehtml::el_para>>},
    {"div", Flow<FlowBlock<litehtml::el_div>>},
    {"li", Flow<ListItem>},
    {"ol", Flow<TypedList>},
    {"ul", Flow<TypedList>},
    {"table", Flow<PageTable>},
    {"tr", Row},
    {"td", Flow<TableCell>},
    {"th", Flow<TableCell>},
    {"details", Flow<DetailsElement>},
    {"input", Flow<FormControl>},
    {"button", Flow<FormControl>},
    {"select", Flow<FormControl>},
    {"textarea", Flow<FormControl>},
    {"address", Flow<Block>},
    {"article", Flow<Block>},
    {"aside", Flow<Block>},
    {"blockquote", Flow<Block>},
    {"center", Flow<Block>},
    {"dd", Flow<Block>},
    {"dialog", Flow<Block>},
    {"dir", Flow<Block>},
    {"dl", Flow<Block>},
    {"dt", Flow<Block>},
    {"fieldset", Flow<Block>},
    {"figcaption", Flow<Block>},
    {"figure", Flow<Block>},
    {"footer", Flow<Block>},
    {"form", Flow<Block>},
    {"h1", Flow<Block>},
    {"h2", Flow<Block>},
    {"h3", Flow<Block>},
    {"h4", Flow<Block>},
    {"h5", Flow<Block>},
    {"h6", Flow<Block>},
    {"header", Flow<Block>},
    {"hgroup", Flow<Block>},
    {"legend", Flow<Block>},
    {"listing", Flow<Block>},
    {"main", Flow<Block>},
    {"menu", Flow<Block>},
    {"nav", Flow<Block>},
    {"plaintext", Flow<Block>},
    {"pre", Flow<Block>},
    {"search", Flow<Block>},
    {"section", Flow<Block>},
    {"summary", Flow<Block>},
    {"xmp", Flow<Block>},
    {"code", Flow<Inline>},
    {"kbd", Flow<Inline>},
    {"samp", Flow<Inline>},
    {"tt", Flow<Inline>},
    {"a", Flow<InlineElement<litehtml::el_anchor>>},
    {"font", Flow<InlineElement<litehtml::el_font>>},
};

// Tags litehtml makes elements of its own kinds for, which lay out no
// text: left to it. Every other tag is an Inline.
constexpr const char* kLitehtmlTags[] = {"link", "title", "style", "base", "script"};


}  // namespace

Element CreateCustomElement(const char* tag, const Attributes& attributes, const Document& document,
                            const ElementSettings& settings) {
    // strcmp must not be given a null tag, and Row dereferences the flow context, so both are
    // ruled out before the search.
    if (tag == nullptr || !settings.flow) return nullptr;
    // The match is exact and case-sensitive: "div" finds its entry, while "DIV" would pass through
    // both lists and end as an Inline. Were a tag listed twice, the first entry would win.
    for (const CustomTag& custom : kCustomTags) {
        if (std::strcmp(custom.tag, tag) == 0) return custom.make(attributes, document, settings);
    }
    for (const char* own : kLitehtmlTags) {
        if (std::strcmp(own, tag) == 0) return nullptr;
    }
    // Reached by ordinary inline tags such as "span" and by names that HTML does not define.
    return std::make_shared<Inline>(document, settings.flow);
}

}  // namespace vellis::native
