/*
 * Walks the parsed elements and takes the float off each one past the limit, counting them all.
 */
#include "render/litehtml/float_limit.h"

#include <vector>

namespace vellis::native {

std::size_t KeepFloatsWithinLimit(const litehtml::element::ptr& root, std::size_t limit) {
    std::size_t floats = 0;
    // In document order, without recursion: the page may nest deeply.
    std::vector<litehtml::element::ptr> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        const litehtml::element::ptr element = std::move(pending.back());
        pending.pop_back();
        // Only floats raise the count: with a limit of 2, the third is the first one changed.
        if (element->get_float() != litehtml::float_none && ++floats > limit) {
            element->add_style("float: none !important", "");
            element->parse_styles(true);
        }
        // Pushed last to first, so that the first child is popped next and the earliest floats are
        // kept.
        for (std::size_t i = element->get_children_count(); i > 0; --i) {
            if (litehtml::element::ptr child = element->get_child(static_cast<int>(i - 1))) pending.push_back(child);
        }
    }
    return floats;
}

}  // namespace vellis::native
