// Which parts of a laid-out page can paint into a band. litehtml walks the
// whole element tree for every band it draws, and a long page has many
// bands; hiding the subtrees that lie wholly outside a band (litehtml's own
// skip flag, which its drawing walk obeys) makes each walk cover only the
// band's neighbourhood. The pixels are the same: a hidden subtree would have
// painted nothing inside the band.
#pragma once

#include <cstdint>
#include <vector>

#include <litehtml/litehtml.h>

namespace vellis::native {

class BandCulling {
public:
    // How far beyond its boxes an element may still paint: glyphs above and
    // below their line boxes, shadows. Bands are thousands of rows tall, so a
    // generous allowance costs little.
    static constexpr int kInkAllowance = 1024;

    // The subtrees' vertical extents in page coordinates; the tree must stay
    // as laid out while this is used.
    explicit BandCulling(const litehtml::element::ptr& root);

    // Subtrees hidden for one band's drawing, shown again when this goes.
    class Hidden {
    public:
        Hidden() = default;
        Hidden(Hidden&& other) noexcept : elements_(std::move(other.elements_)) { other.elements_.clear(); }
        Hidden& operator=(Hidden&&) = delete;
        Hidden(const Hidden&) = delete;
        ~Hidden();

    private:
        friend class BandCulling;
        std::vector<litehtml::element*> elements_;
    };

    // Hides every subtree that cannot paint into the rows [top, bottom).
    Hidden HideOutside(int top, int bottom) const;

private:
    struct Node {
        litehtml::element* element = nullptr;
        int64_t top = 0;     // the subtree's extent, allowance included
        int64_t bottom = 0;
        uint32_t first_child = 0;
        uint32_t child_count = 0;
        bool descend = true;  // whether its children may be hidden one by one
    };

    // Fills the node at `index` for `element`, whose parent's content origin
    // is at `origin_y`, and its children after it.
    void Fill(uint32_t index, litehtml::element& element, int64_t origin_y);
    void HideIn(uint32_t index, int64_t top, int64_t bottom, Hidden& hidden) const;

    std::vector<Node> nodes_;
};

}  // namespace vellis::native
