// The elements that the page container makes in place of litehtml's own,
// chosen by tag name (one table in custom_elements.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <litehtml/litehtml.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

// What the elements of one parse are made with.
struct ElementSettings {
    std::shared_ptr<const FlowContext> flow;
    std::string body_declarations;  // CSS declarations for the body's inline style
    // Whether the picture at an image's src (as written) can be shown.
    std::function<bool(const std::string& src)> image_loads;
};

// Null for the tags litehtml makes elements of its own kinds for.
std::shared_ptr<litehtml::element> CreateCustomElement(const char* tag, const litehtml::string_map& attributes,
                                                       const std::shared_ptr<litehtml::document>& document,
                                                       const ElementSettings& settings);

}  // namespace vellis::native
