#include "render/litehtml/litehtml_document.h"

#include <algorithm>
#include <filesystem>

#include "platform/whole_file.h"
#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/document_text.h"
#include "render/litehtml/engine_startup.h"
#include "render/litehtml/nesting_depth.h"
#include "render/litehtml/preformatted_tabs.h"
#include "render/litehtml/property_path.h"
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

}  // namespace

int32_t PixelsFromHimetric(int32_t himetric) {
    const int64_t scaled = static_cast<int64_t>(himetric) * 96;
    const int64_t rounded = scaled >= 0 ? (scaled + 1270) / 2540 : -((-scaled + 1270) / 2540);
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

LitehtmlDocument::LitehtmlDocument() : container_(text_, images_) {}

LitehtmlDocument::~LitehtmlDocument() = default;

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
    } catch (const std::bad_alloc&) {
        return Status(FailureReason::OutOfMemory, "loading the document");
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

Status LitehtmlDocument::Load(std::string_view bytes, std::string base) {
    loaded_ = false;
    culling_.reset();
    document_.reset();
    layout_width_.reset();
    body_style_ = BodyStyle();  // what was set belonged to the earlier page
    source_ = ExpandTabsInPreformattedText(DocumentTextAsUtf8(bytes));
    if (ElementNestingDepth(source_) > kMaxElementNesting) {
        return Status(FailureReason::MalformedDocument,
                      "elements nested deeper than " + std::to_string(kMaxElementNesting) + " levels");
    }
    base_ = std::move(base);
    loaded_ = true;
    return {};
}

bool LitehtmlDocument::EnsureParsed() {
    if (!loaded_) return false;
    if (document_ && !styles_changed_) return true;
    return Parse();
}

bool LitehtmlDocument::Parse() {
    // Every parse starts from the document's own base: a <base> element
    // changes it again while litehtml reads the page.
    container_.SetBase(base_);
    container_.SetBodyDeclarations(body_style_.Declarations());
    // The old document goes first: it deletes its fonts through the container.
    culling_.reset();
    document_.reset();
    layout_width_.reset();
    styles_changed_ = false;
    document_ = litehtml::document::createFromString(source_.c_str(), &container_, &SharedStyleContext());
    return document_ != nullptr && document_->root() != nullptr;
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
        if (!EnsureParsed() || !HasBody(document_->root())) return nullptr;
        return std::make_unique<LitehtmlBody>(*this);
    } catch (...) {
        return nullptr;
    }
}

bool LitehtmlDocument::LayOutAt(int width) {
    if (!EnsureParsed()) return false;
    width = std::max(width, 0);
    if (layout_width_ == width) return true;
    culling_.reset();
    container_.SetViewport(width, extent_ ? std::max(extent_->height, 0) : 0);
    document_->render(width);
    layout_width_ = width;
    return true;
}

std::optional<PixelSize> LitehtmlDocument::ContentSize() {
    if (!extent_ && !layout_width_) return std::nullopt;
    if (!LayOutAt(extent_ ? extent_->width : *layout_width_)) return std::nullopt;
    return PixelSize{std::max(*layout_width_, document_->width()), std::max(0, document_->height())};
}

const BandCulling& LitehtmlDocument::Culling() {
    if (!culling_) culling_.emplace(document_->root());
    return *culling_;
}

void LitehtmlDocument::LayOut(Canvas&, PixelSize size) {
    try {
        if (size.width > 0 && size.height > 0) LayOutAt(extent_ ? extent_->width : size.width);
    } catch (...) {
    }
}

void LitehtmlDocument::Draw(Canvas& canvas, PixelSize size) {
    try {
        auto* pixels = dynamic_cast<PixelCanvas*>(&canvas);
        if (pixels == nullptr || size.width <= 0 || size.height <= 0) return;
        if (!LayOutAt(extent_ ? extent_->width : size.width)) return;
        pixels->AddDrawing([this, size](cairo_t* cr, const PixelRect& band) { PaintBand(cr, band, size); });
    } catch (...) {
    }
}

void LitehtmlDocument::PaintBand(cairo_t* cr, const PixelRect& band, PixelSize size) {
    try {
        if (!document_) return;
        const litehtml::position page(0, 0, size.width, size.height);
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
        const BandCulling::Hidden hidden = Culling().HideOutside(band.y, band.y + band.height);
        document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    } catch (...) {
    }
}

}  // namespace vellis::native
