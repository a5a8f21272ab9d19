/*
 * Holds one HTML page and takes it from source text to a litehtml tree, a layout at one width and
 * painted bands. Load checks and keeps the text; the tree and the layout are made when something
 * first needs them, through EnsureParsed and LayOutAt. A new parse drops the layout width and the
 * culling index, and a new layout drops the index, so later stages do not use results of an
 * earlier tree. The view, body and metrics objects hold plain references to the document and must
 * not outlive it.
 */
#include "render/litehtml/litehtml_document.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/text_helpers.h"
#include "platform/whole_file.h"
#include "render/document_loading.h"
#include "render/litehtml/bidi_lines.h"
#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/document_text.h"
#include "render/litehtml/flex_fallback.h"
#include "render/litehtml/float_limit.h"
#include "render/litehtml/engine_startup.h"
#include "render/litehtml/engine_warm_up.h"
#include "render/litehtml/nesting_depth.h"
#include "render/litehtml/structure_limits.h"
#include "render/litehtml/inline_svg.h"
#include "render/litehtml/picture_sizing.h"
#include "render/litehtml/preformatted_text.h"
#include "render/litehtml/property_path.h"
#include "render/litehtml/text_alignment.h"
#include "render/litehtml/viewport_lengths.h"
#include "render/litehtml/wide_text.h"
#include "render/litehtml/word_faces.h"

namespace vellis::native {
namespace {

// The file's absolute path for resolving references, or empty.
std::string AbsolutePath(const platform::FilePath& path) {
    const std::string name = platform::NarrowName(path);
    if (name.empty()) return {};
    std::error_code error;
    // Relative names are taken from the current directory. The normalising is purely textual: with
    // /srv as that directory, a/../b.html becomes /srv/b.html, and symbolic links are not
    // followed.
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return error ? std::string() : absolute.lexically_normal().string();
}

class LitehtmlPageView final : public PageView {
public:
    explicit LitehtmlPageView(LitehtmlDocument& document) : document_(document) {}
    void SetExtent(HimetricSize extent) override {
        document_.SetExtent({PixelsFromHimetric(extent.width), PixelsFromHimetric(extent.height)});
    }

private:
    LitehtmlDocument& document_;
};

class LitehtmlBodyMetrics final : public BodyMetrics {
public:
    explicit LitehtmlBodyMetrics(LitehtmlDocument& document) : document_(document) {}
    bool ScrollWidth(int32_t& width) override { return Measure(width, &PixelSize::width); }
    bool ScrollHeight(int32_t& height) override { return Measure(height, &PixelSize::height); }

private:
    // Asking for a size may parse and lay out the page, so this can be slow and can fail. The
    // member pointer picks width or height; `out` is written only on success.
    bool Measure(int32_t& out, int32_t PixelSize::*dimension) {
        try {
            const std::optional<PixelSize> size = document_.ContentSize();
            if (!size) return false;
            out = (*size).*dimension;
            return true;
        } catch (...) {
            return false;
        }
    }

    LitehtmlDocument& document_;
};

class LitehtmlBody final : public BodyElement {
public:
    explicit LitehtmlBody(LitehtmlDocument& document) : document_(document) {}
    std::unique_ptr<BodyMetrics> GetMetrics() override {
        try {
            return std::make_unique<LitehtmlBodyMetrics>(document_);
        } catch (...) {
            return nullptr;
        }
    }

private:
    LitehtmlDocument& document_;
};

// Looks only at the root's direct children, not at deeper descendants.
bool HasBody(const litehtml::element::ptr& root) {
    if (!root) return false;
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        const litehtml::element::ptr child = root->get_child(static_cast<int>(i));
        if (child && child->is_body()) return true;
    }
    return false;
}

bool SameSize(const std::optional<PixelSize>& a, const std::optional<PixelSize>& b) {
    // Two missing sizes count as equal, a missing and a present one do not. A viewport that first
    // becomes known after a parse therefore makes EnsureParsed parse again.
    if (!a || !b) return !a && !b;
    return a->width == b->width && a->height == b->height;
}

}  // namespace

int32_t PixelsFromHimetric(int32_t himetric) {
    // 2540 himetric units are an inch, which is 96 pixels. Half the divisor is added before
    // dividing to round to nearest, and negatives are mirrored because integer division truncates:
    // 1000 gives 97270 / 2540 = 38, and -1000 gives -38. The product needs 64 bits, since a large
    // int32_t times 96 overflows.
    const int64_t scaled = static_cast<int64_t>(himetric) * 96;
    const int64_t rounded = scaled >= 0 ? (scaled + 1270) / 2540 : -((-scaled + 1270) / 2540);
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

LitehtmlDocument::LitehtmlDocument() : container_(text_, images_) {}

LitehtmlDocument::~LitehtmlDocument() { FinishEngineWarmUp(); }

void LitehtmlDocument::SetDeadline(const Deadline& deadline) {
    // Kept twice: the document checks its own copy between the steps of Load and before each band,
    // and the container gets another. Load does not reset it, so it has to be set before loading
    // to bound that work.
    deadline_ = deadline;
    container_.SetDeadline(deadline);
}

// A stream has no path of its own, so its relative references resolve against this one. Load
// leaves it in place, and it serves later streams until set again; on failure it becomes empty.
void LitehtmlDocument::SetStreamBase(const platform::FilePath& path) {
    try {
        stream_base_ = AbsolutePath(path);
    } catch (...) {
        stream_base_.clear();
    }
}

Status LitehtmlDocument::LoadFromStream(const void* bytes, uint32_t length) {
    try {
        // A null pointer with length 0 is an empty page; only null with a length is an error.
        if (bytes == nullptr && length != 0) return Status(FailureReason::Internal, "no bytes to load");
        const std::string_view view(static_cast<const char*>(bytes), bytes != nullptr ? length : 0);
        return Load(view, stream_base_);
    } catch (const std::bad_alloc&) {
        return Status(FailureReason::OutOfMemory, "loading the document");
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

Status LitehtmlDocument::LoadFromFile(const platform::FilePath& path) {
    try {
        Result<std::string> bytes = platform::ReadWholeFile(path, kLargestDocumentBytes);
        if (!bytes.ok()) return bytes.status();
        return Load(*bytes, AbsolutePath(path));
    } catch (const std::bad_alloc&) {
        return Status(FailureReason::OutOfMemory, "loading the document");
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

void LitehtmlDocument::SetExtent(PixelSize extent) {
    extent_ = extent;
    // Only the first extent after a load sets the viewport; later ones change just the layout
    // width. After 800 by 600 and then 400 by 300, the page is laid out 400 wide while its media
    // features and viewport lengths still see 800 by 600, so resizing needs no new parse.
    if (!viewport_) viewport_ = PixelSize{std::max(extent.width, 0), std::max(extent.height, 0)};
}

Status LitehtmlDocument::Load(std::string_view bytes, std::string base) {
    // Cleared first and set again only at the end, so that after a refused load EnsureParsed fails
    // and properties can't be put.
    loaded_ = false;
    culling_.reset();
    document_.reset();
    layout_width_.reset();
    viewport_.reset();
    // What was set belonged to the earlier page.
    body_style_ = BodyStyle();
    zoom_ = 1;
    user_css_.clear();
    const StructureLimits limits;
    // The limits work on UTF-8, so the bytes are decoded first. The count is compared before any
    // tree is built, which keeps an oversized page from reaching litehtml.
    LimitedPage limited = KeepWithinStructureLimits(DocumentTextAsUtf8(bytes), limits);
    if (limited.elements > limits.elements) {
        return Status(FailureReason::PageTooLarge, "a page of " + std::to_string(limited.elements) +
                                                       " elements and words, more than " +
                                                       std::to_string(limits.elements));
    }
    source_ = PreparePreformattedText(std::move(limited.text));
    if (deadline_.Passed()) return Status(FailureReason::TimedOut, "reading the page");
    // The structure limits follow the tree builder closely, not exactly; a
    // page that still comes out too deep is refused.
    const std::size_t depth = ElementNestingDepth(source_);
    if (deadline_.Passed()) return Status(FailureReason::TimedOut, "reading the page");
    if (depth > kMaxElementNesting) {
        return Status(FailureReason::MalformedDocument,
                      "elements nested deeper than " + std::to_string(kMaxElementNesting) + " levels");
    }
    mode_ = DocumentModeOf(source_);
    // These text searches decide which later passes can be skipped. Parse and LayOutAt also ask
    // the container about the styles it has read, because those need not be in the page's own
    // text.
    may_hold_right_to_left_ = MayHoldRightToLeftText(source_);
    may_have_effects_ = MayHaveEffects(source_);
    may_use_viewport_units_ = MayUseViewportUnits(source_);
    may_use_flex_or_grid_ = MayUseFlexOrGrid(source_);
    base_ = std::move(base);
    loaded_ = true;
    return {};
}

bool LitehtmlDocument::EnsureParsed() {
    if (!loaded_) return false;
    // The tree is reused until a body style or user sheet changes, or the viewport differs from
    // the one it was parsed with.
    if (document_ && !styles_changed_ && SameSize(parsed_viewport_, viewport_)) return true;
    return Parse();
}

bool LitehtmlDocument::Parse() {
    // Every parse starts from the document's own base: a <base> element
    // changes it again while litehtml reads the page.
    container_.SetBase(base_);
    // litehtml calls the container while it builds the tree, so the base, body declarations, mode
    // and viewport must all be in place before createFromString.
    container_.SetBodyDeclarations(body_style_.Declarations());
    container_.SetDocumentMode(mode_);
    // litehtml reads the media features once, while it parses.
    container_.SetViewport(viewport_ ? *viewport_ : PixelSize{0, 0});
    // Remembered so that EnsureParsed can tell when this tree's viewport is out of date.
    parsed_viewport_ = viewport_;
    container_.BeginParsing(InlineSvgMarkup(source_));
    // The old document goes first: it deletes its fonts through the container.
    culling_.reset();
    document_.reset();
    layout_width_.reset();
    styles_changed_ = false;
    litehtml::context& context = SharedStyleContext(mode_);
    if (user_css_.empty()) {
        document_ = litehtml::document::createFromString(source_.c_str(), &container_, &context);
    } else {
        // @import and @media rules of these sheets are not followed: litehtml
        // resolves them through a document, which does not exist yet.
        litehtml::css user_styles;
        user_styles.parse_stylesheet(user_css_.c_str(), nullptr, nullptr, nullptr);
        // litehtml applies selectors in their stored order; unsorted, a weaker rule written later
        // would override a more specific one.
        user_styles.sort_selectors();
        document_ = litehtml::document::createFromString(source_.c_str(), &container_, &context, &user_styles);
    }
    container_.EndParsing();
    if (document_ == nullptr || document_->root() == nullptr) return false;
    // From here on the finished tree is adjusted, once per parse and before any rendering.
    // LayOutAt can then render it at several widths without repeating these passes, so a pass that
    // depends on the layout width does not belong here.
    KeepFloatsWithinLimit(document_->root());
    GiveWordsTheirFaces(document_->root(), text_);
    if (may_use_flex_or_grid_ || container_.StylesMentionFlexOrGrid()) StackFlexAndGridItems(document_->root());
    AlignByDirection(document_->root());
    // Without an extent there is no viewport to resolve against, and the lengths stay as litehtml
    // read them.
    if (viewport_ && (may_use_viewport_units_ || container_.StylesMentionViewportUnits())) {
        ResolveViewportLengths(document_->root(), *viewport_);
    }
    FitRatioOnlyPictures(document_->root(), [this](const char* src) { return container_.FindPicture(src); });
    if (may_have_effects_ || container_.StylesMentionEffects()) container_.CollectEffects(document_->root());
    return true;
}

// Answers two shapes of path: readyState alone, and body.style followed by a property name.
// Anything else, or a style that is not set, returns the default PropertyRead.
PropertyRead LitehtmlDocument::ReadProperty(const std::wstring& path) {
    PropertyRead read;
    try {
        const auto names = SplitPropertyPath(path);
        if (!names) return read;
        if (names->size() == 1 && SameMemberName((*names)[0], "readyState")) {
            read.status = PropertyRead::Status::Value;
            read.value = loaded_ ? L"complete" : L"uninitialized";
        } else if (names->size() == 3 && SameMemberName((*names)[0], "body") && SameMemberName((*names)[1], "style") &&
                   loaded_) {
            if (const auto value = body_style_.Get((*names)[2])) {
                read.status = PropertyRead::Status::Value;
                read.value = WideFromUtf8(*value);
            }
        }
    } catch (...) {
        // Discards a half-filled answer, such as a status already set to Value when the conversion
        // of the text threw.
        read = PropertyRead();
    }
    return read;
}

void LitehtmlDocument::PutProperty(const std::wstring& path, const std::wstring& value) {
    try {
        const auto names = SplitPropertyPath(path);
        if (!names || !loaded_ || names->size() != 3 || !SameMemberName((*names)[0], "body") ||
            !SameMemberName((*names)[1], "style")) {
            return;
        }
        // Zoom stays out of the body's declarations: it scales the layout width and the drawing,
        // so changing it needs no new parse. A value that is not a number above zero leaves the
        // earlier zoom in force.
        if (SameMemberName((*names)[2], "zoom")) {
            const std::optional<double> zoom = ParseDecimal(Utf8FromWide(value));
            if (zoom && *zoom > 0) zoom_ = *zoom;
            return;
        }
        // Only marks the tree as outdated; the parse waits for the next use, so several puts in a
        // row cost one.
        if (body_style_.Set((*names)[2], Utf8FromWide(value))) styles_changed_ = true;
    } catch (...) {
    }
}

void LitehtmlDocument::AddUserStyleSheet(const std::string& css) {
    try {
        if (!loaded_ || css.empty()) return;
        user_css_ += css;
        // Keeps the end of one sheet from running into the start of the next, as all of them are
        // parsed as one text.
        user_css_ += '\n';
        // What the page's text is searched for, the user's rules may bring.
        may_hold_right_to_left_ = may_hold_right_to_left_ || MayHoldRightToLeftText(css);
        // The flags are only ever switched on here; Load computes them afresh.
        may_have_effects_ = may_have_effects_ || MayHaveEffects(css);
        may_use_viewport_units_ = may_use_viewport_units_ || MayUseViewportUnits(css);
        may_use_flex_or_grid_ = may_use_flex_or_grid_ || MayUseFlexOrGrid(css);
        styles_changed_ = true;
    } catch (...) {
    }
}

std::unique_ptr<PageView> LitehtmlDocument::GetView() {
    try {
        return std::make_unique<LitehtmlPageView>(*this);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<BodyElement> LitehtmlDocument::GetBody() {
    try {
        // Parses the page if necessary, so a body is handed out only once the tree exists and has
        // one.
        if (!EnsureParsed() || !HasBody(document_->root())) return nullptr;
        return std::make_unique<LitehtmlBody>(*this);
    } catch (...) {
        return nullptr;
    }
}

bool LitehtmlDocument::LayOutAt(int width) {
    if (!EnsureParsed()) return false;
    width = std::max(width, 0);
    // An empty layout width equals no number, so the first call after a parse does not return
    // here.
    if (layout_width_ == width) return true;
    // The index was built from the old layout and has to go before rendering moves the elements.
    culling_.reset();
    container_.SetLayoutWidth(width);
    container_.BeginLayout();
    document_->render(width);
    // Both passes work on the lines that render has just made, so they run again for each new
    // width; reordering comes before the cutting of overflowing lines.
    if (may_hold_right_to_left_ || container_.StylesMentionRightToLeft()) ReorderBidiLines(document_->root());
    if (may_have_effects_ || container_.StylesMentionEffects()) container_.CutOverflowingLines(document_->root());
    container_.EndLayout();
    // Recorded last, so that an exception on the way does not mark this width as laid out.
    layout_width_ = width;
    return true;
}

int LitehtmlDocument::LayoutWidthFor(int width) const {
    // A page zoomed by 1.5 in 800 pixels is laid out at 533 and then drawn 1.5 times larger.
    return zoom_ == 1 ? width : static_cast<int>(std::lround(width / zoom_));
}

std::optional<PixelSize> LitehtmlDocument::ContentSize() {
    if (!extent_ && !layout_width_) return std::nullopt;
    // Without an extent the last layout's width is used again. It is passed by value, which
    // matters because a new parse inside LayOutAt clears layout_width_.
    if (!LayOutAt(extent_ ? LayoutWidthFor(extent_->width) : *layout_width_)) return std::nullopt;
    const PixelSize content{std::max(*layout_width_, document_->width()), std::max(0, document_->height())};
    if (zoom_ == 1) return content;
    // Back to drawing pixels, rounded up so that no partial pixel is lost: a layout width of 533
    // at zoom 1.5 is 799.5 and is reported as 800.
    return PixelSize{static_cast<int32_t>(std::ceil(content.width * zoom_)),
                     static_cast<int32_t>(std::ceil(content.height * zoom_))};
}

// Null without an extent or when the page can't be parsed. The root belongs to the current tree,
// which the next parse replaces.
litehtml::element::ptr LitehtmlDocument::LaidOutRoot() {
    if (!extent_ || !LayOutAt(LayoutWidthFor(extent_->width))) return nullptr;
    return document_->root();
}

const BandCulling& LitehtmlDocument::Culling() {
    // Built when the first band is painted and shared by the later ones. The page must already be
    // laid out, since document_ is used unchecked.
    if (!culling_) culling_.emplace(document_->root());
    return *culling_;
}

void LitehtmlDocument::LayOut(Canvas&, PixelSize size) {
    try {
        // Nothing is drawn after this layout: words are measured, not kept shaped.
        text_.KeepMeasuredShapes(false);
        // The extent's width wins over the size's; the size then only decides whether there is
        // anything to do.
        if (size.width > 0 && size.height > 0) LayOutAt(LayoutWidthFor(extent_ ? extent_->width : size.width));
    } catch (...) {
    }
}

void LitehtmlDocument::Draw(Canvas& canvas, PixelSize size) {
    try {
        auto* pixels = dynamic_cast<PixelCanvas*>(&canvas);
        if (pixels == nullptr || size.width <= 0 || size.height <= 0) return;
        if (!LayOutAt(LayoutWidthFor(extent_ ? extent_->width : size.width))) return;
        // Nothing is painted yet: the canvas gets a callback that paints one band at a time. It
        // captures this document, which must live until the canvas is done with it.
        pixels->AddDrawing([this, size](cairo_t* cr, const PixelRect& band) { PaintBand(cr, band, size); });
    } catch (...) {
    }
}

void LitehtmlDocument::PaintBand(cairo_t* cr, const PixelRect& band, PixelSize size) {
    try {
        // The bands left once the time is up stay unpainted: the request fails.
        if (!document_ || deadline_.Passed()) return;
        // The page and the bands in layout pixels: the drawing's size less
        // by the zoom, rounded outwards.
        const auto layout = [&](int32_t pixels) { return static_cast<int>(std::ceil(pixels / zoom_)); };
        // Starts round down and ends round up, so that a band covers every layout pixel it
        // touches. At zoom 1.5 a band from 100 to 200 runs from 66 to 134, a clip 68 high; plain
        // rounding could leave gaps between bands.
        const auto layout_start = [&](int32_t pixels) { return static_cast<int>(std::floor(pixels / zoom_)); };
        const litehtml::position page(0, 0, layout(size.width), layout(size.height));
        {
            // A white backdrop for pages that paint no background of their own. It has its own
            // saved state, so its clip and colour are gone before the page is drawn.
            CairoSavedState saved(cr);
            cairo_rectangle(cr, 0, 0, size.width, size.height);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
        CairoSavedState saved(cr);
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_clip(cr);
        // The scale comes after the clip, because the clip is given in drawing pixels while
        // litehtml draws in layout pixels.
        if (zoom_ != 1) cairo_scale(cr, zoom_, zoom_);
        container_.BeginDrawing(page);
        const int left = layout_start(band.x), top = layout_start(band.y);
        const litehtml::position clip(left, top, layout(band.x + band.width) - left,
                                      layout(band.y + band.height) - top);
        {
            // The returned object has to stay alive through the draw call, hence the named
            // variable and the scope around both.
            const BandCulling::Hidden hidden = Culling().HideOutside(clip.top(), clip.bottom());
            // litehtml hands this value back to the container's drawing calls unchanged, which is
            // how they reach the cairo context.
            document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
        }
        container_.EndDrawing(cr);
    } catch (...) {
    }
}

}  // namespace vellis::native
