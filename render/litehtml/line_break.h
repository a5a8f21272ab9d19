// <br>. litehtml 0.6 breaks the line only for a br laid out as a block, and
// such a block has no height, so a br on an empty line (after another br,
// after a block, or first in a block) would show no empty line the way
// browsers do. This one takes a line's height there.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>
#include <litehtml/el_break.h>

namespace vellis::native {

class LineBreak final : public litehtml::el_break {
public:
    explicit LineBreak(const std::shared_ptr<litehtml::document>& document);
    void parse_styles(bool is_reparse) override;

private:
    // True when nothing but white space stands between the line's start and
    // this break.
    bool EndsAnEmptyLine() const;
};

}  // namespace vellis::native
