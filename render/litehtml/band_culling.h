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
    // A subtree of boxes at most this tall is hidden whole or drawn whole:
    // a band's drawing walks at most that much more of the page around it,
    // and the records stay far fewer than the elements.
    static constexpr int kDrawnWhole = 256;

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
    // One per element of the tree down to the subtrees drawn whole, the
    // children of each after one another: a long page has many, kept for
    // the whole pixel read, so the record is small. Extents are held to
    // the range of int32_t, which every band's rows lie in.
    struct Node {
        litehtml::element* element;
        int32_t top;     // the subtree's extent, allowance included
        int32_t bottom;
        uint32_t first_child;
        uint32_t child_count : 31;
        uint32_t descend : 1;  // whether its children may be hidden one by one
    };
    static_assert(sizeof(Node) <= sizeof(void*) + 16, "a node stays small");

    // The rows that a subtree's boxes take, allowance left out.
    struct Extent {
        int64_t top;
        int64_t bottom;
    };
    // Fills the node at `index` for `element`, whose parent's content origin
    // is at `origin_y`, and its children after it; gives the subtree's extent.
    Extent Fill(uint32_t index, litehtml::element& element, int64_t origin_y);
    void HideIn(uint32_t index, int64_t top, int64_t bottom, Hidden& hidden) const;

    std::vector<Node> nodes_;
};

}  // namespace vellis::native
