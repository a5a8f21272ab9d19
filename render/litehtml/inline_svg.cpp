/*
 * Parses the page with gumbo, walks the tree in document order and writes each outermost svg
 * element back out as XML, with its namespaces declared and its names in SVG's spelling. The list
 * has one entry per svg element met, so that a caller can pair entries with elements by position.
 * InlineSvg then poses as an image whose source is the key it was given, and litehtml's image
 * element does the rest.
 */
#include "render/litehtml/inline_svg.h"

#include <gumbo.h>

#include <cstring>

namespace vellis::native {
namespace {

void AppendEscaped(std::string& out, const char* text, bool in_attribute) {
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += in_attribute ? "&quot;" : "\""; break;
            default: out += *p; break;
        }
    }
}

// The element's name as litehtml sees it (lower case), or empty when
// litehtml creates no element for it.
std::string ElementName(const GumboElement& element) {
    const char* known = gumbo_normalized_tagname(element.tag);
    if (known[0] != '\0') return known;
    if (element.original_tag.data == nullptr || element.original_tag.length == 0) return std::string();
    GumboStringPiece name = element.original_tag;
    // Cuts the raw tag down to its name in place: "<Foo bar>" leaves "Foo", which is then lowered
    // by ASCII rules whatever the locale.
    gumbo_tag_from_original_text(&name);
    std::string lowered(name.data, name.length);
    for (char& c : lowered) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lowered;
}

// SVG's own spelling of an element name (linearGradient, not lineargradient).
std::string SvgName(const GumboElement& element) {
    const std::string name = ElementName(element);
    const GumboStringPiece piece{name.data(), name.size()};
    // Null means that the name has no special spelling and stands as it is.
    const char* adjusted = gumbo_normalize_svg_tagname(&piece);
    return adjusted != nullptr ? adjusted : name;
}

std::string AttributeName(const GumboAttribute& attribute) {
    switch (attribute.attr_namespace) {
        case GUMBO_ATTR_NAMESPACE_XLINK:
            return std::string("xlink:") + attribute.name;
        case GUMBO_ATTR_NAMESPACE_XML:
            return std::string("xml:") + attribute.name;
        case GUMBO_ATTR_NAMESPACE_XMLNS:
            // Gumbo names a plain xmlns "xmlns" and xmlns:xlink just "xlink"; the full spellings
            // made here are the ones WriteXml looks for.
            return std::strcmp(attribute.name, "xmlns") == 0 ? "xmlns" : std::string("xmlns:") + attribute.name;
        default:
            return attribute.name;
    }
}

// Writes a node and, by recursion, what is inside it. Comments and other node types write nothing,
// and an element without a name is left out with its children.
void WriteXml(const GumboNode& node, bool root, std::string& out) {
    switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            AppendEscaped(out, node.v.text.text, false);
            return;
        case GUMBO_NODE_ELEMENT:
            break;
        default:
            return;
    }
    const GumboElement& element = node.v.element;
    const std::string name = SvgName(element);
    if (name.empty()) return;
    out += '<';
    out += name;
    bool has_namespace = false, has_xlink = false;
    for (unsigned int i = 0; i < element.attributes.length; ++i) {
        const auto& attribute = *static_cast<const GumboAttribute*>(element.attributes.data[i]);
        const std::string attribute_name = AttributeName(attribute);
        has_namespace |= attribute_name == "xmlns";
        has_xlink |= attribute_name == "xmlns:xlink";
        out += ' ';
        out += attribute_name;
        out += "=\"";
        AppendEscaped(out, attribute.value, true);
        out += '"';
    }
    // HTML lets inline SVG leave its namespaces out; XML does not.
    if (root && !has_namespace) out += " xmlns=\"http://www.w3.org/2000/svg\"";
    // Either declaration is added only when absent, as a repeated attribute would make the XML
    // ill-formed.
    if (root && !has_xlink) out += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    out += '>';
    for (unsigned int i = 0; i < element.children.length; ++i) {
        WriteXml(*static_cast<const GumboNode*>(element.children.data[i]), false, out);
    }
    out += "</";
    out += name;
    out += '>';
}

void Collect(const GumboNode& node, bool inside_svg, std::vector<std::string>& out) {
    // litehtml skips what it makes no element for, and all inside it.
    if (node.type != GUMBO_NODE_ELEMENT || ElementName(node.v.element).empty()) return;
    if (node.v.element.tag == GUMBO_TAG_SVG) {
        std::string markup;
        // A nested svg is already in the outer one's markup, yet still pushes an empty entry to
        // keep positions in step: an svg holding another, followed by a third, gives markup,
        // empty, markup.
        if (!inside_svg) WriteXml(node, true, markup);
        out.push_back(std::move(markup));
        inside_svg = true;
    }
    const GumboVector& children = node.v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        Collect(*static_cast<const GumboNode*>(children.data[i]), inside_svg, out);
    }
}

// Spares a page without "<svg" the parse. A yes for "<svgx" or for a mention in a comment costs
// only that parse. Setting bit 0x20 folds case, and the size test keeps the three reads inside the
// text.
bool MentionsSvg(std::string_view html) {
    for (std::size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
        if (html.size() - i >= 4 && (html[i + 1] | 0x20) == 's' && (html[i + 2] | 0x20) == 'v' &&
            (html[i + 3] | 0x20) == 'g') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> InlineSvgMarkup(std::string_view html) {
    std::vector<std::string> markup;
    if (!MentionsSvg(html)) return markup;
    // Gumbo needs the terminating null, and its tree points into this copy, which must therefore
    // outlive the output.
    const std::string text(html);
    GumboOutput* output = gumbo_parse(text.c_str());
    if (output == nullptr) return markup;
    // litehtml starts from the root element too.
    if (output->root != nullptr) Collect(*output->root, false, markup);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return markup;
}

InlineSvg::InlineSvg(const std::shared_ptr<litehtml::document>& document, std::string picture)
    : litehtml::el_image(document), picture_(std::move(picture)) {}

void InlineSvg::parse_attributes() {
    // Set before the base call, which reads src; it replaces any src the element carried.
    set_attr("src", picture_.c_str());
    litehtml::el_image::parse_attributes();
}

}  // namespace vellis::native
