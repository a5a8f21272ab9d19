/*
 * Walks the element tree depth first and restyles matching pictures in place; one whose src is
 * missing or unknown to the lookup stays as it is.
 */
#include "render/litehtml/picture_sizing.h"

#include <cstring>

namespace vellis::native {

void FitRatioOnlyPictures(const litehtml::element::ptr& root, const PictureLookup& find) {
    if (!root) return;
    const char* tag = root->get_tagName();
    if (tag != nullptr && (std::strcmp(tag, "img") == 0 || std::strcmp(tag, "svg") == 0)) {
        const char* src = root->get_attr("src");
        const LoadedImage* picture = src != nullptr ? find(src) : nullptr;
        // The false leaves out inherited values, so only the element's own width or height counts.
        if (picture != nullptr && picture->ratio_only && root->get_style_property("width", false) == nullptr &&
            root->get_style_property("height", false) == nullptr) {
            root->add_style("width: 100%", "");
            // add_style only stores the declaration; parsing again turns it into the width that
            // layout uses.
            root->parse_styles(true);
        }
        return;
    }
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        FitRatioOnlyPictures(root->get_child(static_cast<int>(i)), find);
    }
}

}  // namespace vellis::native
