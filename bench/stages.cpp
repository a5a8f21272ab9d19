// Times each stage of one picture request over the real engine, the way a
// request runs it: Markdown conversion, loading, the readiness wait, then the
// rasterisation steps of render/page_rasteriser.cpp one by one, and after the
// request the host's share (decoding the blocks and writing the PNG file).
//
// Usage: vellis_stages [--runs N] [--warmup N] [--png PATH] [--no-check] FILE...
//   FILE ending in .html or .htm is loaded from the file, anything else is
//   converted as Markdown first. The PNG goes to PATH (default /dev/null, so
//   that only the encoding is timed). --no-check leaves out the comparison
//   with RasterisePage's own picture size (one more request per file).
//   Prints one JSON object per file and line: the picture size and, per
//   stage, the median and the minimum in milliseconds.
//
// The rasterisation steps are RasterisePage's, in its order, with one step
// added: the body is measured once right after the first extent is set. An
// engine that parses and lays out on demand (litehtml does) does both there,
// which keeps them apart from the first drawing; the drawing then finds them
// made. The work done is the same as RasterisePage's. The native engine
// paints when the pixels are read: "draw_initial" and "draw_final" only record
// drawings, "read_pixels" paints the bands and converts them.
//
// After the steps, the two requests are timed as the exports make them
// (RequestPictureInfo, RequestPicture: "info_request", "picture_request"),
// and the information's size is checked against the picture's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "markdown/markdown_conversion.h"
#include "plugin/picture_requests.h"
#include "platform/local_memory.h"
#include "render/dib_layout.h"
#include "render/document_loading.h"
#include "render/html_engine.h"
#include "render/page_rasteriser.h"
#include "render/readiness_wait.h"
#include "base/plugin_info_table.h"
#include "settings/plugin_settings.h"
#include "tools/vellis/image_files.h"
#include "tools/vellis/picture.h"

namespace {

using Clock = std::chrono::steady_clock;
using vellis::PixelSize;

const char* const kStageNames[] = {"convert", "load",    "wait", "prepare", "layout", "draw_initial",
                                   "measure", "bitmap",  "draw_final", "read_pixels", "release",
                                   "decode",  "png",     "total", "info_request", "picture_request"};

struct RunTimes {
    std::map<std::string, double> ms;
    PixelSize size{0, 0};
    bool ok = false;
    std::string failure;
};

class Stopwatch {
public:
    explicit Stopwatch(RunTimes& run) : run_(run), last_(Clock::now()) {}
    void Lap(const char* stage) {
        const Clock::time_point now = Clock::now();
        run_.ms[stage] += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

private:
    RunTimes& run_;
    Clock::time_point last_;
};

bool EndsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (text.size() < n) return false;
    std::string end = text.substr(text.size() - n);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == tail;
}

RunTimes RunOnce(const std::string& path, const std::string& png_path, const vellis::cli::ImageSettings& png_settings) {
    RunTimes run;
    const Clock::time_point start = Clock::now();
    Stopwatch watch(run);
    const bool html = EndsWith(path, ".html") || EndsWith(path, ".htm");

    vellis::HtmlDocument document;
    if (html) {
        run.ms["convert"] = 0;
        if (!vellis::LoadHtmlFromFile(document, path.c_str()).ok()) {
            run.failure = "load";
            return run;
        }
        watch.Lap("load");
    } else {
        const vellis::PictureSource source{path.c_str(), 0, 0};
        const vellis::Result<std::string> page = vellis::ConvertMarkdown(source);
        if (!page.ok()) {
            run.failure = "convert";
            return run;
        }
        watch.Lap("convert");
        const vellis::platform::FilePath base(path);
        if (!vellis::LoadHtmlFromMemory(document, page->c_str(), static_cast<uint32_t>(page->size() + 1), &base)
                 .ok()) {
            run.failure = "load";
            return run;
        }
        watch.Lap("load");
    }
    if (vellis::WaitForDocumentReady(*document, nullptr, 0) == vellis::WaitResult::Aborted) {
        run.failure = "wait";
        return run;
    }
    watch.Lap("wait");

    // RasterisePage, step by step.
    document->PutProperty(L".body.style.borderWidth", L"0");
    document->PutProperty(L".body.style.overflow", L"hidden");
    const PixelSize initial{vellis::Settings().initial_width, vellis::Settings().initial_height};
    std::unique_ptr<vellis::PageView> view;
    std::unique_ptr<vellis::BodyElement> body;
    std::unique_ptr<vellis::BodyMetrics> metrics;
    std::unique_ptr<vellis::Canvas> canvas = vellis::CreateCanvas();
    if (!canvas || !canvas->SelectNewBitmap(initial)) {
        run.failure = "canvas";
        return run;
    }
    view = document->GetView();
    if (!view) {
        run.failure = "view";
        return run;
    }
    view->SetExtent(vellis::ToHimetric(initial));
    watch.Lap("prepare");

    {
        // The added early measure: lays the page out on engines that do so on
        // demand.
        std::unique_ptr<vellis::BodyElement> early_body = document->GetBody();
        std::unique_ptr<vellis::BodyMetrics> early = early_body ? early_body->GetMetrics() : nullptr;
        int32_t ignored = 0;
        if (early) early->ScrollHeight(ignored);
    }
    watch.Lap("layout");

    document->Draw(*canvas, initial);
    watch.Lap("draw_initial");

    body = document->GetBody();
    metrics = body ? body->GetMetrics() : nullptr;
    PixelSize measured{0, 0};
    if (!metrics || !metrics->ScrollWidth(measured.width) || !metrics->ScrollHeight(measured.height)) {
        run.failure = "measure";
        return run;
    }
    watch.Lap("measure");

    const std::optional<std::size_t> pixel_bytes = vellis::DibPixelBytes(measured.width, measured.height);
    if (!pixel_bytes || !canvas->SelectNewBitmap(measured)) {
        run.failure = "bitmap";
        return run;
    }
    view->SetExtent(vellis::ToHimetric(measured));
    watch.Lap("bitmap");

    document->Draw(*canvas, measured);
    watch.Lap("draw_final");

    // ReadPicture: the two movable blocks and the pixel read.
    vellis::platform::LocalBlock header_block(vellis::platform::AllocateLocalMemory(sizeof(vellis::BitmapInfoHeader)));
    vellis::platform::LocalBlock pixel_block(vellis::platform::AllocateLocalMemory(*pixel_bytes));
    if (!header_block || !pixel_block) {
        run.failure = "blocks";
        return run;
    }
    {
        vellis::platform::LocalBlockLock header_lock(header_block.get());
        vellis::platform::LocalBlockLock pixel_lock(pixel_block.get());
        const vellis::BitmapInfoHeader header = vellis::MakeDibHeader(measured.width, measured.height);
        std::memcpy(header_lock.bytes(), &header, sizeof header);
        canvas->ReadPixels(header, pixel_lock.bytes(), measured.height);
    }
    watch.Lap("read_pixels");

    canvas.reset();
    metrics.reset();
    body.reset();
    view.reset();
    document.reset();
    watch.Lap("release");

    // The host's share, as the `vellis` command does it: the rows read in
    // place ("decode" checks the header), then written as PNG.
    std::string error;
    {
        const vellis::platform::LocalBlockLock header(header_block.get());
        const vellis::platform::LocalBlockLock pixels(pixel_block.get());
        vellis::cli::DibRows picture;
        if (!picture.Open(header.bytes(), vellis::platform::LocalMemorySize(header_block.get()), pixels.bytes(),
                          vellis::platform::LocalMemorySize(pixel_block.get()), error)) {
            run.failure = "decode";
            return run;
        }
        watch.Lap("decode");
        if (!vellis::cli::WriteImage(picture, png_settings, png_path, error)) {
            run.failure = "png";
            return run;
        }
        watch.Lap("png");
    }

    run.ms["total"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    // The two requests as the exports make them, for their ratio.
    const vellis::PictureSource source{path.c_str(), 0, 0};
    Clock::time_point before = Clock::now();
    vellis::PictureInfo info{};
    if (!vellis::RequestPictureInfo(source, info).ok()) {
        run.failure = "info_request";
        return run;
    }
    run.ms["info_request"] = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    before = Clock::now();
    vellis::LocalHandle header_handle = nullptr, pixel_handle = nullptr;
    if (!vellis::RequestPicture(source, header_handle, pixel_handle, nullptr, 0).ok()) {
        run.failure = "picture_request";
        return run;
    }
    run.ms["picture_request"] = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    vellis::platform::FreeLocalMemory(header_handle);
    vellis::platform::FreeLocalMemory(pixel_handle);
    if (info.width != measured.width || info.height != measured.height) {
        run.failure = "info_size";
        return run;
    }

    run.size = measured;
    run.ok = true;
    return run;
}

// The size that the pipeline's own RasterisePage gives, to check that the
// steps above are the same work.
std::optional<PixelSize> RasteriseSize(const std::string& path) {
    vellis::HtmlDocument document;
    const bool html = EndsWith(path, ".html") || EndsWith(path, ".htm");
    const vellis::PictureSource source{path.c_str(), 0, 0};
    const vellis::Status loaded =
        html ? vellis::LoadHtmlFromFile(document, path.c_str()) : vellis::LoadMarkdownDocument(source, document);
    if (!loaded.ok()) return std::nullopt;
    vellis::WaitForDocumentReady(*document, nullptr, 0);
    const vellis::Result<vellis::DibPicture> picture = vellis::RasterisePage(*document, {vellis::Settings().initial_width, vellis::Settings().initial_height});
    if (!picture.ok()) return std::nullopt;
    const vellis::platform::LocalBlockLock lock(picture->header_block.get());
    vellis::BitmapInfoHeader header;
    std::memcpy(&header, lock.bytes(), sizeof header);
    return PixelSize{header.biWidth, header.biHeight};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int warmup = 1;
    std::string png_path = "/dev/null";
    bool check = true;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--no-check") {
            check = false;
        } else if (arg == "--png" && i + 1 < argc) {
            png_path = argv[++i];
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] [--png PATH] [--no-check] FILE...\n", argv[0]);
        return 2;
    }

    // The PNG file as `vellis render` writes it: on every processor.
    vellis::cli::ImageSettings png_settings;
    png_settings.threads = std::max(1u, std::thread::hardware_concurrency());

    // The module's defaults, as a plug-in without a settings file has them.
    vellis::Settings().initial_width = vellis::kDefaultInitialWidth;
    vellis::Settings().initial_height = vellis::kDefaultInitialHeight;
    vellis::Settings().markdown_extensions = vellis::kDefaultMarkdownExtensions;
    vellis::Settings().html_extensions = vellis::kDefaultHtmlExtensions;

    int failures = 0;
    for (const std::string& file : files) {
        const std::optional<PixelSize> reference = check ? RasteriseSize(file) : std::nullopt;
        std::vector<RunTimes> measured;
        std::string failure;
        for (int i = 0; i < warmup + runs; ++i) {
            RunTimes run = RunOnce(file, png_path, png_settings);
            if (!run.ok) {
                failure = run.failure;
                break;
            }
            if (i >= warmup) measured.push_back(std::move(run));
        }
        std::string line = "{\"file\":" + JsonString(file);
        if (!failure.empty() || measured.empty()) {
            line += ",\"failed\":" + JsonString(failure.empty() ? "no run" : failure) + "}";
            std::printf("%s\n", line.c_str());
            ++failures;
            continue;
        }
        const PixelSize size = measured.front().size;
        const bool same = reference && reference->width == size.width && reference->height == size.height;
        line += ",\"width\":" + std::to_string(size.width) + ",\"height\":" + std::to_string(size.height);
        if (check) line += ",\"same_as_rasterise_page\":" + std::string(same ? "true" : "false");
        line += ",\"runs\":" + std::to_string(measured.size());
        for (const char* kind : {"median", "min"}) {
            line += ",\"" + std::string(kind) + "\":{";
            bool first = true;
            for (const char* stage : kStageNames) {
                std::vector<double> values;
                for (const RunTimes& run : measured) {
                    const auto found = run.ms.find(stage);
                    values.push_back(found == run.ms.end() ? 0.0 : found->second);
                }
                const double value =
                    std::strcmp(kind, "median") == 0 ? Median(values) : *std::min_element(values.begin(), values.end());
                char number[32];
                std::snprintf(number, sizeof number, "%.3f", value);
                line += (first ? "\"" : ",\"") + std::string(stage) + "\":" + number;
                first = false;
            }
            line += "}";
        }
        line += "}";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
