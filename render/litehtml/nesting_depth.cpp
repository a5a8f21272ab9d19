/*
 * Parses the page with Gumbo and walks the finished tree, keeping the greatest depth met. The
 * handle owns the parser's output until the function returns, because the node pointers on the
 * stack point into it.
 */
#include "render/litehtml/nesting_depth.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/unique_handle.h"

namespace vellis::native {
namespace {

struct GumboOutputDestroy {
    void operator()(GumboOutput* output) const noexcept { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};
using GumboOutputOwner = UniqueHandle<GumboOutput*, GumboOutputDestroy>;

}  // namespace

std::size_t ElementNestingDepth(const std::string& utf8) {
    const GumboOutputOwner output(gumbo_parse(utf8.c_str()));
    if (!output || output->root == nullptr) return 0;
    std::size_t deepest = 0;
    // An explicit stack: the point is not to recurse as deep as the page.
    std::vector<std::pair<const GumboNode*, std::size_t>> pending{{output->root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Text and comment nodes hold no `v.element`, so they are skipped before that union member
        // is read. For `<p>x</p>` Gumbo adds html and body: html is 1, body 2, p 3, and the text
        // counts for nothing.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        deepest = std::max(deepest, depth);
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i) {
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
        }
    }
    return deepest;
}

}  // namespace vellis::native
