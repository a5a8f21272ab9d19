// PNG and JPEG through the Windows Imaging Component: the picture is encoded
// into a stream over memory, which is then copied to the output stream.
#include <windows.h>
#include <objidl.h>
#include <wincodec.h>

#include <vector>

#include "base/unique_handle.h"
#include "platform/system_error.h"
#include "tools/vellis/image_writers.h"

namespace vellis::cli {
namespace {

template <typename Interface>
using ComRef = UniqueHandle<Interface*, CallRelease>;

// The calling thread in a COM apartment while the writer runs; left only
// when this object entered it.
class ComApartment {
public:
    // S_FALSE, for a thread already in such an apartment, counts as success and must be balanced
    // too. A thread already in the other kind of apartment gets a failure code, and the destructor
    // then leaves that apartment alone.
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

// What failed, in the system's words.
bool Failed(HRESULT result, const char* doing, std::string& error) {
    // Success leaves error untouched, so calls can be chained with ||: the first failure ends the
    // chain and its message is the one kept.
    if (SUCCEEDED(result)) return false;
    // Room for "0x", eight digits and the terminator, 11 characters in all; E_OUTOFMEMORY reads
    // 0x8007000E. The number is shown only when the system has no text for the code.
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    const std::string message = platform::SystemMessage(static_cast<uint32_t>(result));
    error = std::string(doing) + ": " + (message.empty() ? number : message);
    return true;
}

// JPEG takes its quality from 0 to 1.
HRESULT SetJpegQuality(IPropertyBag2* options, int quality) {
    // The option is found by name and must be a 32-bit float: quality 85 is written as 0.85. The
    // variant owns no memory, so it needs no clearing.
    PROPBAG2 name{};
    name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = static_cast<float>(quality) / 100.0f;
    return options->Write(1, &name, &value);
}

// Builds the factory, the encoder and one frame in turn, each made by the one before. The stream
// holds a finished file only when this returns true.
bool Encode(const DibRows& picture, const GUID& container, std::optional<int> jpeg_quality, IStream* memory,
            std::string& error) {
    ComRef<IWICImagingFactory> factory;
    if (Failed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put())),
               "the Windows Imaging Component is not available", error)) {
        return false;
    }
    ComRef<IWICBitmapEncoder> encoder;
    if (Failed(factory->CreateEncoder(container, nullptr, encoder.put()), "no encoder", error) ||
        Failed(encoder->Initialize(memory, WICBitmapEncoderNoCache), "the encoder cannot start", error)) {
        return false;
    }
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    if (Failed(encoder->CreateNewFrame(frame.put(), options.put()), "the encoder makes no picture", error)) {
        return false;
    }
    // Options have to be written before the frame's Initialize, which reads them. PNG passes no
    // quality and skips this step.
    if (jpeg_quality && options && Failed(SetJpegQuality(options.get(), *jpeg_quality), "quality", error)) {
        return false;
    }
    // SetPixelFormat also writes to its argument: an encoder that lacks the format puts its
    // nearest one there and still succeeds. Hence the comparison afterwards, since the rows below
    // are always three bytes a pixel.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (Failed(frame->Initialize(options.get()), "the encoder cannot start", error) ||
        Failed(frame->SetSize(static_cast<UINT>(picture.width()), static_cast<UINT>(picture.height())), "size",
               error) ||
        Failed(frame->SetPixelFormat(&format), "pixel format", error)) {
        return false;
    }
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        error = "the encoder does not take 24-bit pictures";
        return false;
    }
    // Row by row, top first, as the picture holds them.
    const UINT row_bytes = static_cast<UINT>(picture.width()) * 3;
    std::vector<uint8_t> scratch;
    for (int32_t y = 0; y < picture.height(); ++y) {
        BYTE* row = const_cast<BYTE*>(picture.Row(y, PixelOrder::Bgr, scratch));
        // One line per call, so stride and buffer size are the same number: a width of 800 gives
        // 2400 bytes, without padding. The cast above is there because WritePixels takes a
        // non-const pointer.
        if (Failed(frame->WritePixels(1, row_bytes, row_bytes, row), "writing the pixels", error)) return false;
    }
    // The frame must be committed before the encoder, and a failed frame stops the second commit.
    return !Failed(frame->Commit(), "finishing the picture", error) &&
           !Failed(encoder->Commit(), "finishing the file", error);
}

bool WriteThroughWic(const DibRows& picture, const GUID& container, std::optional<int> jpeg_quality,
                     std::FILE* stream, std::string& error) {
    // Declared before the stream so that it is destroyed after it: COM objects must be released
    // before the thread leaves its apartment.
    const ComApartment apartment;
    ComRef<IStream> memory;
    // TRUE makes the stream free its memory block on its last release, so the handle fetched below
    // is borrowed and must not be freed here.
    if (Failed(CreateStreamOnHGlobal(nullptr, TRUE, memory.put()), "out of memory", error) ||
        !Encode(picture, container, jpeg_quality, memory.get(), error)) {
        return false;
    }
    HGLOBAL global = nullptr;
    STATSTG status{};
    if (Failed(GetHGlobalFromStream(memory.get(), &global), "the encoded picture", error) ||
        Failed(memory->Stat(&status, STATFLAG_NONAME), "the encoded picture", error)) {
        return false;
    }
    // The length comes from the stream because the block behind it can be larger than what was
    // written. STATFLAG_NONAME spares a name string that would have to be freed.
    const std::size_t size = static_cast<std::size_t>(status.cbSize.QuadPart);
    const void* bytes = GlobalLock(global);
    const bool written = bytes && std::fwrite(bytes, 1, size, stream) == size;
    if (bytes) GlobalUnlock(global);
    // A failed lock or a short write returns false without setting error.
    return written;
}

}  // namespace

// PNG is lossless, so the settings go unused. The output is opened before any encoding, and a
// failed open ends the call at once.
bool WritePng(const DibRows& picture, const ImageSettings&, OutputStream& output, std::string& error) {
    std::FILE* const stream = output.Open();
    return stream != nullptr && WriteThroughWic(picture, GUID_ContainerFormatPng, std::nullopt, stream, error);
}

bool WriteJpeg(const DibRows& picture, const ImageSettings& settings, OutputStream& output, std::string& error) {
    std::FILE* const stream = output.Open();
    return stream != nullptr && WriteThroughWic(picture, GUID_ContainerFormatJpeg,
                                                settings.quality.value_or(kDefaultJpegQuality), stream, error);
}

}  // namespace vellis::cli
