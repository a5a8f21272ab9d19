// Inline <svg> elements. litehtml 0.6 would lay an <svg>'s children out as
// HTML; here each one is a replaced element, like <img>, whose picture is the
// element's markup drawn by librsvg. The markup is read from gumbo's parse of
// the page text (the same parse litehtml makes, so the n-th <svg> element
// litehtml creates is the n-th one found here) and written out as XML.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <litehtml/litehtml.h>
#include <litehtml/el_image.h>

namespace vellis::native {

// One entry for every <svg> element of the page, in document order: its
// markup as a stand-alone SVG document, or empty for an <svg> inside another.
std::vector<std::string> InlineSvgMarkup(std::string_view html);

class InlineSvg final : public litehtml::el_image {
public:
    // `picture`: the source under which the image store keeps the markup.
    InlineSvg(const std::shared_ptr<litehtml::document>& document, std::string picture);
    void parse_attributes() override;

private:
    std::string picture_;
};

}  // namespace vellis::native
