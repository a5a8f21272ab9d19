/*
 * Keeps the open clip boxes as a stack and narrows a context to their intersection; the narrowed
 * clip stays on the context until the caller restores it.
 */
#include "render/litehtml/clip_stack.h"

#include "render/litehtml/rounded_box.h"

namespace vellis::native {
namespace {

// Far beyond any page, well inside cairo's fixed-point range.
constexpr int kUnbounded = 1 << 22;

}  // namespace

void ClipStack::Push(const litehtml::position& box, const litehtml::border_radiuses& radii, bool valid_x,
                     bool valid_y) {
    Clip clip{box, radii};
    if (!valid_x) {
        clip.box.x = -kUnbounded;
        clip.box.width = 2 * kUnbounded;
    }
    if (!valid_y) {
        clip.box.y = -kUnbounded;
        clip.box.height = 2 * kUnbounded;
    }
    // Radii belong to the corners of the real box, which are gone once an axis is unbounded.
    if (!valid_x || !valid_y) clip.radii = litehtml::border_radiuses();
    clips_.push_back(clip);
}

void ClipStack::Pop() {
    if (!clips_.empty()) clips_.pop_back();
}

void ClipStack::Apply(cairo_t* cr) const {
    for (const Clip& clip : clips_) {
        cairo_new_path(cr);
        // An empty box clips to a rectangle without area, so nothing drawn afterwards shows.
        if (clip.box.width <= 0 || clip.box.height <= 0) {
            cairo_rectangle(cr, 0, 0, 0, 0);
        } else {
            AddRoundedBox(cr, BoxOf(clip.box), clip.radii);
        }
        cairo_clip(cr);
    }
}

}  // namespace vellis::native
