// The HTML engine as the plug-in uses it: documents, their loading, property
// access by path, the page view and body measurements, and the canvas that a
// page is drawn into. Each platform supplies one engine behind the two
// factories at the end; the rest of the plug-in sees only these classes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/deadline.h"
#include "base/failure.h"
#include "platform/file_path.h"

namespace vellis {

struct PixelSize {
    int32_t width;
    int32_t height;
};

// Hundredths of a millimetre.
struct HimetricSize {
    int32_t width;
    int32_t height;
};

// The 40-byte header of a device-independent bitmap (BITMAPINFOHEADER).
#pragma pack(push, 1)
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");

// A drawing target compatible with the screen: a memory context with one
// bitmap of ours selected into it. Destruction selects the bitmap that was
// there before back, deletes ours, deletes the memory context and releases
// the screen context, in that order.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Creates a bitmap of the given size, selects it and deletes the bitmap of
    // ours that it replaces. False when the platform refuses the bitmap.
    virtual bool SelectNewBitmap(PixelSize size) = 0;

    // Whether SelectNewBitmap would take a bitmap of that size; the selected
    // bitmap stays as it is and nothing of that size is kept.
    virtual bool AcceptsBitmap(PixelSize size) = 0;

    // Reads `lines` rows of the selected bitmap, bottom row first, into pixels
    // in the 24-bit blue-green-red layout that header describes.
    virtual void ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) = 0;
};

// The result of reading a property by path.
struct PropertyRead {
    enum class Status { Value, NoValue, Failed };
    Status status = Status::Failed;
    std::wstring value;
};

// The document's drawing interface (IOleObject).
class PageView {
public:
    virtual ~PageView() = default;
    // Tells the document the size to lay the page out at. Result not examined.
    virtual void SetExtent(HimetricSize extent) = 0;
};

// The body element's measurements (IHTMLElement2 of the body).
class BodyMetrics {
public:
    virtual ~BodyMetrics() = default;
    virtual bool ScrollWidth(int32_t& width) = 0;
    virtual bool ScrollHeight(int32_t& height) = 0;
};

// The body element.
class BodyElement {
public:
    virtual ~BodyElement() = default;
    // Null when the body offers no measurements.
    virtual std::unique_ptr<BodyMetrics> GetMetrics() = 0;
};

// One engine document. Destruction releases it and gives the memory freed
// back to the system, at once or, where the engine can, on a thread of its
// own after the caller has gone on.
class EngineDocument {
public:
    virtual ~EngineDocument() = default;

    // When the request's time is up: an engine that can stop its own work
    // (parsing, drawing) part way stops it then, and the caller, which checks
    // the deadline after each step, fails the request. Set before loading.
    virtual void SetDeadline(const Deadline& deadline) = 0;

    // The file that the next stream's bytes were made from, so that relative
    // references in them resolve against its folder. Engines whose stream
    // loads have no base location ignore it.
    virtual void SetStreamBase(const platform::FilePath& path) = 0;
    // The bytes as they are; the engine decides their encoding. A failure
    // says why the engine refused them.
    virtual Status LoadFromStream(const void* bytes, uint32_t length) = 0;
    // The whole file is read, opened by the name's own form. A file that
    // cannot be read fails as FileUnreadable, with the system's reason.
    virtual Status LoadFromFile(const platform::FilePath& path) = 0;

    // Paths are member names separated by "." with an optional leading ".".
    // Both engines take MSHTML's names, among them ".body.style.zoom": the
    // body's content drawn that many times larger, laid out at the extent's
    // width divided by it.
    virtual PropertyRead ReadProperty(const std::wstring& path) = 0;
    // Result not examined.
    virtual void PutProperty(const std::wstring& path, const std::wstring& value) = 0;

    // Style rules (CSS text in UTF-8) that apply after the page's own, for a
    // loaded document. Result not examined.
    virtual void AddUserStyleSheet(const std::string& css) = 0;

    // Null when the document has no drawing interface / no body.
    virtual std::unique_ptr<PageView> GetView() = 0;
    virtual std::unique_ptr<BodyElement> GetBody() = 0;

    // Paints the page into the canvas within (0, 0, size). Result not examined.
    // An engine may paint when the canvas's pixels are read: the document
    // must then still be alive.
    virtual void Draw(Canvas& canvas, PixelSize size) = 0;

    // Lays the page out as Draw at that size would, painting only where the
    // engine cannot lay out otherwise; the body's measurements are then those
    // that follow a drawing. Result not examined.
    virtual void LayOut(Canvas& canvas, PixelSize size) = 0;
};

// A request's document slot: one document or empty.
using HtmlDocument = std::unique_ptr<EngineDocument>;

// The platform engine's factories. The document factory fails as
// EngineUnavailable, with the platform's reason, when the engine cannot be
// started; the canvas factory gives null when the platform refuses one.
Result<std::unique_ptr<EngineDocument>> CreateEngineDocument();
std::unique_ptr<Canvas> CreateCanvas();

}  // namespace vellis
