// The clip boxes that litehtml opens and closes while it draws (overflow
// other than visible); every drawing call intersects its context's clip with
// all of them.
#pragma once

#include <cairo.h>

#include <vector>

#include <litehtml/litehtml.h>

namespace vellis::native {

class ClipStack {
public:
    // A box that is not valid along one axis clips only along the other.
    void Push(const litehtml::position& box, const litehtml::border_radiuses& radii, bool valid_x, bool valid_y);
    void Pop();
    void Clear() { clips_.clear(); }

    void Apply(cairo_t* cr) const;

private:
    struct Clip {
        litehtml::position box;
        litehtml::border_radiuses radii;
    };
    std::vector<Clip> clips_;
};

}  // namespace vellis::native
