// <img>. When its picture cannot be loaded (which is known once the page's
// base address is), it is drawn the way browsers draw it: with alternative
// text, a small broken-image icon followed by that text, inline and
// wrapping like text (the size attributes then do not apply); without, a
// box of the image's size (16 pixels square when it has none) framed in
// grey around the icon; with an empty alternative text, only the space its
// size asks for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <litehtml/litehtml.h>
#include <litehtml/el_image.h>

namespace vellis::native {

class PageImage final : public litehtml::el_image {
public:
    // `loads`: whether the picture at a src (as written) can be shown.
    PageImage(const std::shared_ptr<litehtml::document>& document, std::function<bool(const std::string&)> loads);

    void parse_styles(bool is_reparse) override;
    int render(int x, int y, int max_width, bool second_pass) override;
    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;
    void get_content_size(litehtml::size& size, int max_width) override;
    int line_height() const override;
    bool is_replaced() const override;

private:
    enum class Kind { Picture, AltText, Box, Nothing };
    void AddAltText(const std::string& alt);

    std::function<bool(const std::string&)> loads_;
    Kind kind_ = Kind::Picture;
    bool sized_ = false;  // the page gave the image a size
};

// The icon before an alternative text, at the top of the line (where the
// text's top is, as long as nothing in the line is taller).
class BrokenImageIconElement final : public litehtml::html_tag {
public:
    explicit BrokenImageIconElement(const std::shared_ptr<litehtml::document>& document);
    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;
};

}  // namespace vellis::native
