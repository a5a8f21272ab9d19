#include "render/litehtml/litehtml_document.h"

#include <algorithm>
#include <filesystem>

#include "platform/whole_file.h"
#include "render/litehtml/bidi_lines.h"
#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/document_text.h"
#include "render/litehtml/flex_fallback.h"
#include "render/litehtml/master_stylesheet.h"
#include "render/litehtml/float_limit.h"
#include "render/litehtml/nesting_depth.h"
#include "render/litehtml/structure_limits.h"
#include "render/litehtml/inline_svg.h"
#include "render/litehtml/picture_sizing.h"
#include "render/litehtml/pixel_canvas.h"
#include "render/litehtml/preformatted_tabs.h"
#include "render/litehtml/property_path.h"
#include "render/litehtml/text_alignment.h"
#include "render/litehtml/viewport_lengths.h"
#include "render/litehtml/wide_text.h"

namespace vellis::native {
namespace {

constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 20;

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

bool HasBody(const litehtml::element::ptr& root) {
    if (!root) return false;
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        const litehtml::element::ptr child = root->get_child(static_cast<int>(i));
        if (child && child->is_body()) return true;
    }
    return false;
}

bool SameSize(const std::optional<PixelSize>& a, const std::optional<PixelSize>& b) {
    if (!a || !b) return !a && !b;
    return a->width == b->width && a->height == b->height;
}

}  // namespace

int32_t PixelsFromHimetric(int32_t himetric) {
    const int64_t scaled = static_cast<int64_t>(himetric) * 96;
    const int64_t rounded = scaled >= 0 ? (scaled + 1270) / 2540 : -((-scaled + 1270) / 2540);
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

LitehtmlDocument::LitehtmlDocument() : container_(text_, images_) {
    context_.load_master_stylesheet(MasterStyleSheet());
}

LitehtmlDocument::~LitehtmlDocument() = default;

void LitehtmlDocument::SetDeadline(const Deadline& deadline) {
    deadline_ = deadline;
    container_.SetDeadline(deadline);
}

void LitehtmlDocument::SetStreamBase(const char* path) {
    try {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path ? path : "", error);
        stream_base_ = error || !path || !*path ? std::string() : absolute.lexically_normal().string();
    } catch (...) {
        stream_base_.clear();
    }
}

Status LitehtmlDocument::LoadFromStream(const void* bytes, uint32_t length) {
    try {
        if (bytes == nullptr && length != 0) return Status(FailureReason::Internal, "no bytes to load");
        const std::string_view view(static_cast<const char*>(bytes), bytes != nullptr ? length : 0);
        return Load(view, stream_base_);
    } catch (const DeadlinePassed&) {
        return Status(FailureReason::TimedOut, "parsing the page");
    } catch (const std::bad_alloc&) {
        return Status(FailureReason::OutOfMemory, "loading the document");
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

Status LitehtmlDocument::LoadFromFile(const char* path) {
    try {
        Result<std::string> bytes = platform::ReadWholeFile(path, kMaxDocumentBytes);
        if (!bytes.ok()) return bytes.status();
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        return Load(*bytes, error ? std::string() : absolute.lexically_normal().string());
    } catch (const DeadlinePassed&) {
        return Status(FailureReason::TimedOut, "parsing the page");
    } catch (const std::bad_alloc&) {
        return Status(FailureReason::OutOfMemory, "loading the document");
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

void LitehtmlDocument::SetExtent(PixelSize extent) {
    extent_ = extent;
    if (!viewport_) viewport_ = PixelSize{std::max(extent.width, 0), std::max(extent.height, 0)};
}

Status LitehtmlDocument::Load(std::string_view bytes, std::string base) {
    loaded_ = false;
    document_.reset();
    viewport_.reset();
    body_style_ = BodyStyle();  // what was set belonged to the earlier page
    const StructureLimits limits;
    LimitedPage limited = KeepWithinStructureLimits(DocumentTextAsUtf8(bytes), limits);
    if (limited.elements > limits.elements) {
        return Status(FailureReason::PageTooLarge, "a page of " + std::to_string(limited.elements) +
                                                       " elements and words, more than " +
                                                       std::to_string(limits.elements));
    }
    source_ = ExpandTabsInPreformattedText(std::move(limited.text));
    if (deadline_.Passed()) return Status(FailureReason::TimedOut, "reading the page");
    // The structure limits follow the tree builder closely, not exactly; a
    // page that still comes out too deep is refused.
    const std::size_t depth = ElementNestingDepth(source_);
    if (deadline_.Passed()) return Status(FailureReason::TimedOut, "reading the page");
    if (depth > kMaxElementNesting) {
        return Status(FailureReason::MalformedDocument,
                      "elements nested deeper than " + std::to_string(kMaxElementNesting) + " levels");
    }
    may_hold_right_to_left_ = MayHoldRightToLeftText(source_);
    may_have_effects_ = MayHaveEffects(source_);
    may_use_viewport_units_ = MayUseViewportUnits(source_);
    may_use_flex_or_grid_ = MayUseFlexOrGrid(source_);
    base_ = std::move(base);
    loaded_ = Parse();
    if (!loaded_) return Status(FailureReason::MalformedDocument, "the HTML parser made no document");
    return {};
}

bool LitehtmlDocument::Parse() {
    // Every parse starts from the document's own base: a <base> element
    // changes it again while litehtml reads the page.
    container_.SetBase(base_);
    container_.SetBodyDeclarations(body_style_.Declarations());
    // litehtml reads the media features once, while it parses.
    container_.SetViewport(viewport_ ? *viewport_ : PixelSize{0, 0});
    parsed_viewport_ = viewport_;
    container_.BeginParsing(InlineSvgMarkup(source_));
    // The old document goes first: it deletes its fonts through the container.
    document_.reset();
    layout_width_.reset();
    styles_changed_ = false;
    document_ = litehtml::document::createFromString(source_.c_str(), &container_, &context_);
    if (document_ == nullptr || document_->root() == nullptr) return false;
    KeepFloatsWithinLimit(document_->root());
    if (may_use_flex_or_grid_ || container_.StylesMentionFlexOrGrid()) StackFlexAndGridItems(document_->root());
    AlignByDirection(document_->root());
    if (viewport_ && (may_use_viewport_units_ || container_.StylesMentionViewportUnits())) {
        ResolveViewportLengths(document_->root(), *viewport_);
    }
    FitRatioOnlyPictures(document_->root(), [this](const char* src) { return container_.FindPicture(src); });
    if (may_have_effects_ || container_.StylesMentionEffects()) container_.CollectEffects(document_->root());
    return true;
}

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
        if (body_style_.Set((*names)[2], Utf8FromWide(value))) styles_changed_ = true;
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
        if (!loaded_ || !document_ || !HasBody(document_->root())) return nullptr;
        return std::make_unique<LitehtmlBody>(*this);
    } catch (...) {
        return nullptr;
    }
}

bool LitehtmlDocument::LayOut(int width) {
    if (!loaded_) return false;
    if ((styles_changed_ || !SameSize(parsed_viewport_, viewport_)) && !Parse()) return false;
    if (!document_) return false;
    width = std::max(width, 0);
    if (layout_width_ == width) return true;
    container_.SetLayoutWidth(width);
    document_->render(width);
    if (may_hold_right_to_left_ || container_.StylesMentionRightToLeft()) ReorderBidiLines(document_->root());
    if (may_have_effects_ || container_.StylesMentionEffects()) container_.CutOverflowingLines(document_->root());
    layout_width_ = width;
    return true;
}

std::optional<PixelSize> LitehtmlDocument::ContentSize() {
    if (!extent_ && !layout_width_) return std::nullopt;
    if (!LayOut(extent_ ? extent_->width : *layout_width_)) return std::nullopt;
    return PixelSize{std::max(*layout_width_, document_->width()), std::max(0, document_->height())};
}

litehtml::element::ptr LitehtmlDocument::LaidOutRoot() {
    if (!extent_ || !LayOut(extent_->width)) return nullptr;
    return document_->root();
}

void LitehtmlDocument::Draw(Canvas& canvas, PixelSize size) {
    try {
        auto* pixels = dynamic_cast<PixelCanvas*>(&canvas);
        if (pixels == nullptr || size.width <= 0 || size.height <= 0) return;
        if (!LayOut(extent_ ? extent_->width : size.width)) return;
        const litehtml::position page(0, 0, size.width, size.height);
        pixels->PaintInBands([&](cairo_t* cr, const PixelRect& band) {
            // The bands left once the time is up stay unpainted: the request fails.
            if (deadline_.Passed()) return;
            {
                CairoSavedState saved(cr);
                cairo_rectangle(cr, 0, 0, size.width, size.height);
                cairo_clip(cr);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
            }
            CairoSavedState saved(cr);
            cairo_rectangle(cr, 0, 0, size.width, size.height);
            cairo_clip(cr);
            container_.BeginDrawing(page);
            const litehtml::position clip(band.x, band.y, band.width, band.height);
            document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
            container_.EndDrawing(cr);
        });
    } catch (...) {
    }
}

}  // namespace vellis::native
