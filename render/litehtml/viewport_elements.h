// The root and body elements. In a browser their overflow belongs to the
// viewport (the window's scroll bars) and never clips the page; litehtml 0.6
// would instead make a body with overflow other than visible a clip box and
// leave its content out of the document's size. These elements keep
// overflow visible for layout, and the body takes the inline declarations
// set through ".body.style" on top of its own style attribute.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <litehtml/litehtml.h>
#include <litehtml/el_body.h>

#include "render/litehtml/flow_block.h"
#include "render/litehtml/cascaded_element.h"

namespace vellis::native {

class ViewportRoot final : public CascadedElement<litehtml::html_tag>, public PreparedFont {
public:
    ViewportRoot(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> flow);
    void parse_styles(bool is_reparse) override;

private:
    std::shared_ptr<const FlowContext> flow_;
};

class ViewportBody final : public CascadedElement<litehtml::el_body>, public PreparedFont {
public:
    // `declarations`: CSS declarations that follow the style attribute's own.
    // `flow`: how the page's blocks collapse their margins (FlowBlock),
    // which the body's collapses with its first child's.
    ViewportBody(const std::shared_ptr<litehtml::document>& document, std::string declarations,
                 std::shared_ptr<const FlowContext> flow);
    // bgcolor and text, which litehtml 0.6 leaves to the body's own code.
    void parse_attributes() override;
    void parse_styles(bool is_reparse) override;
    // The body's margins collapse with its first and last children's, as a
    // FlowBlock's do.
    void calc_outlines(int parent_width) override;
    int render(int x, int y, int max_width, bool second_pass) override;

private:
    std::string declarations_;
    std::optional<std::string> own_style_;  // the style attribute as the page wrote it
    std::shared_ptr<const FlowContext> flow_;
};

}  // namespace vellis::native
