/*
 * Checks the layout of a 24-bit bitmap in memory and the drawing of a loaded page into one,
 * against a fake engine that follows a script and logs its calls. Rasterising takes two rounds: a
 * bitmap of the initial size serves to lay out and measure the page, then one of the final size is
 * drawn and read. MeasurePage takes the same first round but lays out without drawing, so its
 * answers are held against those of RasterisePage. The fixture resets the fake, creates a document
 * and clears the log in that order, so log positions count from the first step of the code under
 * test.
 */
#include "render/page_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "render/dib_layout.h"
#include "tests/support/fake_engine.h"
#include "tests/support/created_document.h"

namespace vellis {
namespace {

using testing::FakeEngine;

// A rows answer that answers `rows` whatever the picture measures.
PageRows RowsAnswer(int32_t rows) {
    // Captures by value, because the answer is called after this function has returned.
    return [rows](PixelSize) -> Result<int32_t> { return rows; };
}
using Log = std::vector<std::string>;

TEST(DibLayout, StrideRoundsRowsUpToFourBytes) {
    // A row takes 3 bytes per pixel, rounded up to a multiple of 4: 5 pixels need 15 bytes and get
    // 16, and 801 need 2403 and get 2404. A width of zero or below has no stride.
    const struct { int32_t width; std::size_t stride; } cases[] = {
        {1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {800, 2400}, {801, 2404}};
    for (const auto& c : cases) EXPECT_EQ(DibStride(c.width), c.stride) << "width " << c.width;
    EXPECT_EQ(DibStride(0), std::nullopt);
    EXPECT_EQ(DibStride(-4), std::nullopt);
}

TEST(DibLayout, PixelBytesRefuseOverflowAndEmptySizes) {
    // A stride of 16 times 3 rows.
    EXPECT_EQ(DibPixelBytes(5, 3), 48u);
    EXPECT_EQ(DibPixelBytes(5, 0), std::nullopt);
    EXPECT_EQ(DibPixelBytes(0, 5), std::nullopt);
    // What overflows depends on the width of size_t. 40000 pixels take 120,000 bytes a row, and
    // 40000 such rows exceed the 4,294,967,296 values of 32 bits. For INT32_MAX pixels a single
    // row is already too long.
    if (sizeof(std::size_t) == 4) {
        EXPECT_EQ(DibPixelBytes(40000, 40000), std::nullopt);  // 4.8 GB
        EXPECT_EQ(DibPixelBytes(INT32_MAX, 1), std::nullopt);
    } else {
        // INT32_MAX * 3 is 6442450941, rounded up to 6442450944 for the stride.
        EXPECT_EQ(DibPixelBytes(INT32_MAX, 3), uint64_t{6442450944} * 3);
    }
}

TEST(DibLayout, HimetricAtNinetySixDpi) {
    // One inch is 96 pixels or 2540 units, so 800 pixels give 21166.67, rounded to 21167. Halves
    // round away from zero on both sides: 12 gives 317.5 and becomes 318, and -12 becomes -318.
    const struct { int32_t pixels, himetric; } cases[] = {
        {800, 21167}, {600, 15875}, {12, 318}, {96, 2540}, {0, 0}, {1, 26}, {-12, -318}};
    for (const auto& c : cases) EXPECT_EQ(PixelsToHimetric(c.pixels), c.himetric) << c.pixels << " px";
}

TEST(DibLayout, HeaderFields) {
    const BitmapInfoHeader header = MakeDibHeader(7, 9);
    // The fields in little-endian bytes: the header's own size 40, width 7, height 9, 1 plane and
    // 24 bits per pixel. The elements not listed are zero, so the remaining fields must be zero
    // too. The positive height means that rows are stored from the bottom up.
    unsigned char expected[40] = {40, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, 1, 0, 24, 0};
    EXPECT_EQ(std::memcmp(&header, expected, sizeof expected), 0);
}

class Rasterise : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the document is created, since the document counts among the fake's live
        // objects.
        testing::ResetFakeEngine();
        document_ = testing::CreatedDocumentOrNull();
        // Drops the entries made by creating the document, so that a test's log starts at index 0
        // with the rasteriser's first step.
        FakeEngine().log.clear();
    }
    testing::FakeScript& script() { return FakeEngine().script; }

    // The picture's header and pixel rows, copied out of the blocks.
    struct Copied {
        BitmapInfoHeader header;
        std::vector<uint8_t> pixels;
    };
    // Both blocks are locked just for the copy and unlocked when the function returns, so a test
    // can go on using the result without the picture.
    static Copied CopyOut(const DibPicture& picture) {
        Copied copied{};
        EXPECT_EQ(platform::LocalMemorySize(picture.header_block.get()), 40u);
        const platform::LocalBlockLock header(picture.header_block.get());
        std::memcpy(&copied.header, header.bytes(), sizeof copied.header);
        const platform::LocalBlockLock pixels(picture.pixel_block.get());
        const auto* bytes = static_cast<const uint8_t*>(pixels.bytes());
        // The length is that of the block itself and not one computed from the header, so a test
        // can compare it with DibPixelBytes.
        copied.pixels.assign(bytes, bytes + platform::LocalMemorySize(picture.pixel_block.get()));
        return copied;
    }

    HtmlDocument document_;
    // The layout size behind the "800x600" and "21167x15875" entries in the expected logs.
    PixelSize initial_{800, 600};
};

TEST_F(Rasterise, StepsInOrderWithTheirSizes) {
    // Narrower than the layout and taller than it, so the final picture keeps the width 800 and
    // takes the height 2000.
    script().content = {300, 2000};
    ASSERT_TRUE(RasterisePage(*document_, initial_).ok());
    // The border and overflow are set before the first layout, so that neither a border nor scroll
    // bars take part in the measurement. The final extent is 2000 * 2540 / 96 = 52916.67, rounded
    // to 52917. The canvas is released first, then the page objects from the last one obtained to
    // the first.
    EXPECT_EQ(FakeEngine().log, (Log{"put .body.style.borderWidth=0", "put .body.style.overflow=hidden", "canvas",
                                     "bitmap 800x600", "view", "extent 21167x15875", "draw 800x600", "body",
                                     "metrics", "scrollWidth", "scrollHeight", "bitmap 800x2000",
                                     "extent 21167x52917", "draw 800x2000", "read 2000", "release canvas",
                                     "release metrics", "release body", "release view"}));
}

TEST_F(Rasterise, MeasuringLaysOutInsteadOfDrawingAndMakesNoPicture) {
    script().content = {300, 2000};
    const Result<PixelSize> size = MeasurePage(*document_, initial_);
    ASSERT_TRUE(size.ok());
    EXPECT_EQ(size->width, 800);
    EXPECT_EQ(size->height, 2000);
    // In place of the second bitmap, its extent, drawing and reading there is one question:
    // whether a bitmap of the final size would be accepted. That lets measuring refuse a size
    // without making the picture.
    EXPECT_EQ(FakeEngine().log, (Log{"put .body.style.borderWidth=0", "put .body.style.overflow=hidden", "canvas",
                                     "bitmap 800x600", "view", "extent 21167x15875", "layout 800x600", "body",
                                     "metrics", "scrollWidth", "scrollHeight", "accepts 800x2000", "release canvas",
                                     "release metrics", "release body", "release view"}));
}

// The budgets are checked before the work they guard: no bitmap of a size
// beyond the picture budget is made, and a deadline that has passed ends the
// rasterisation at the next step, everything released.
TEST_F(Rasterise, BudgetsEndTheStepsBeforeTheWorkTheyGuard) {
    // A deadline zero milliseconds from now has passed by the time it is first looked at.
    const auto passed = [] {
        PictureBudget budget;
        budget.deadline = Deadline::After(std::chrono::milliseconds(0));
        return budget;
    };
    const auto bytes = [](std::uint64_t count) {
        PictureBudget budget;
        budget.max_pixel_bytes = count;
        return budget;
    };
    // The steps up to the end of the measurement, which the last case shares before its size is
    // refused.
    const Log measured{"put .body.style.borderWidth=0", "put .body.style.overflow=hidden", "canvas", "bitmap 800x600",
                       "view", "extent 21167x15875", "draw 800x600", "body", "metrics", "scrollWidth", "scrollHeight"};
    const Log released{"release canvas", "release metrics", "release body", "release view"};
    // Takes the steps by value, so `measured` itself is not extended.
    const auto then = [](Log steps, const Log& more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // Both budgets lie one byte below the need. 800 * 3 * 600 is 1,440,000 bytes or 1.37 MiB, and
    // 800 * 3 * 2000 is 4,800,000 bytes or 4.58 MiB. The need is rounded up and the allowance
    // down, so the message reads 2 against 1 and 5 against 4 instead of two equal numbers. The
    // initial size is refused before the view is fetched, so only the canvas is released there.
    const struct {
        const char* name;
        PictureBudget budget;
        FailureReason reason;
        std::string message;
        Log log;
    } cases[] = {
        {"a deadline already passed", passed(), FailureReason::TimedOut, "timed out: laying the page out",
         {"put .body.style.borderWidth=0", "put .body.style.overflow=hidden", "canvas", "bitmap 800x600", "view",
          "extent 21167x15875", "draw 800x600", "release canvas", "release view"}},
        {"an initial size beyond the picture budget", bytes(800 * 3 * 600 - 1), FailureReason::PageTooLarge,
         "page too large: 800 x 600 pixels take 2 MiB, more than the 1 MiB allowed",
         {"put .body.style.borderWidth=0", "put .body.style.overflow=hidden", "canvas", "release canvas"}},
        {"a measured size beyond the picture budget", bytes(800 * 3 * 2000 - 1), FailureReason::PageTooLarge,
         "page too large: 800 x 2000 pixels take 5 MiB, more than the 4 MiB allowed", then(measured, released)},
    };
    for (const auto& c : cases) {
        script().content = {300, 2000};
        FakeEngine().log.clear();
        const Result<DibPicture> picture = RasterisePage(*document_, initial_, {}, c.budget);
        ASSERT_FALSE(picture.ok()) << c.name;
        EXPECT_EQ(picture.failure().reason, c.reason) << c.name;
        EXPECT_EQ(Describe(picture.failure()), c.message) << c.name;
        EXPECT_EQ(FakeEngine().log, c.log) << c.name;
        // The count shows that a refusal leaves no canvas, view, body or metrics behind, whichever
        // step it came from.
        EXPECT_EQ(FakeEngine().live_objects, 1) << c.name;  // the document alone
    }
    // Measuring refuses what drawing would.
    script().content = {300, 2000};
    // The same budget as in the last case above, one byte short of the measured page.
    const Result<PixelSize> size = MeasurePage(*document_, initial_, {}, bytes(800 * 3 * 2000 - 1));
    ASSERT_FALSE(size.ok());
    EXPECT_EQ(size.failure().reason, FailureReason::PageTooLarge);
}

TEST_F(Rasterise, MeasuringGivesThePicturesSizeForEveryShape) {
    // The three fields of a shape are the scale, an optional limit on the height of the page
    // before scaling, and the rows answer.
    const struct {
        const char* name;
        PixelSize content;
        PictureShape shape;
    } cases[] = {
        {"whole page", {300, 2000}, {}},
        {"wider than the layout", {1300, 500}, {}},
        {"scaled", {300, 2000}, {1.5, std::nullopt, {}}},
        {"top only", {1300, 2000}, {1, 700, {}}},
        {"top of a short page, scaled", {300, 100}, {2, 700, {}}},
    };
    for (const auto& c : cases) {
        script().content = c.content;
        const Result<PixelSize> size = MeasurePage(*document_, initial_, c.shape);
        const Result<DibPicture> picture = RasterisePage(*document_, initial_, c.shape);
        ASSERT_TRUE(size.ok() && picture.ok()) << c.name;
        const Copied copied = CopyOut(*picture);
        // Compared with the real picture's header and not with fixed numbers, so the two functions
        // cannot drift apart in how they cut, scale or round.
        EXPECT_EQ(size->width, copied.header.biWidth) << c.name;
        EXPECT_EQ(size->height, copied.header.biHeight) << c.name;
    }
}

TEST_F(Rasterise, ARefusedPictureNamesItsSize) {
    script().content = {40000, 900000};
    // The first bitmap serves the layout, so refusing the second hits the final size, and the
    // message has to name that size and not 800 x 600.
    script().bitmap_fails_at = 2;
    const Result<DibPicture> picture = RasterisePage(*document_, initial_);
    ASSERT_FALSE(picture.ok());
    EXPECT_EQ(Describe(picture.failure()), "page too large: 40000 x 900000 pixels");
}

TEST_F(Rasterise, PictureTakesTheFullContentSize) {
    // The width is the larger of the layout's and the content's, while the height is the content's
    // even when it is smaller than the layout's: 100 x 40 gives 800 x 40.
    const struct { const char* name; PixelSize content; PixelSize picture; } cases[] = {
        {"short page keeps the layout width", {100, 40}, {800, 40}},
        {"wider than the initial size", {2000, 300}, {2000, 300}},
        {"taller than the initial size", {800, 5000}, {800, 5000}},
    };
    for (const auto& c : cases) {
        script().content = c.content;
        const Result<DibPicture> picture = RasterisePage(*document_, initial_);
        ASSERT_TRUE(picture.ok()) << c.name;
        const Copied copied = CopyOut(*picture);
        EXPECT_EQ(copied.header.biWidth, c.picture.width) << c.name;
        EXPECT_EQ(copied.header.biHeight, c.picture.height) << c.name;
        EXPECT_EQ(copied.pixels.size(), *DibPixelBytes(c.picture.width, c.picture.height)) << c.name;
    }
}

TEST_F(Rasterise, AShapeCutsAndScalesOnlyTheFinalDrawing) {
    // The cut comes first and the scale after it: the top 100 rows of a page 800 wide at 0.5 give
    // 400 x 50. Sides round half up: 801 * 1.5 = 1201.5 becomes 1202, and 3 * 1.5 = 4.5 becomes 5.
    // With a top given, the width stays at the initial 800 even for content 2000 wide.
    const struct {
        const char* name;
        PictureShape shape;
        PixelSize content;
        PixelSize picture;
        bool zoomed;
    } cases[] = {
        {"the top of a long page", {1, 600, {}}, {800, 50000}, {800, 600}, false},
        {"the top of a wide page is cut at the initial width", {1, 600, {}}, {2000, 5000}, {800, 600}, false},
        {"a page shorter than its top", {1, 600, {}}, {800, 250}, {800, 250}, false},
        {"scaled", {2, std::nullopt, {}}, {900, 1000}, {1800, 2000}, true},
        {"scaled sides round to the nearest pixel", {1.5, std::nullopt, {}}, {801, 3}, {1202, 5}, true},
        {"a scaled top", {0.5, 100, {}}, {800, 5000}, {400, 50}, true},
    };
    for (const auto& c : cases) {
        script().content = c.content;
        FakeEngine().log.clear();
        const Result<DibPicture> picture = RasterisePage(*document_, initial_, c.shape);
        ASSERT_TRUE(picture.ok()) << c.name;
        const Copied copied = CopyOut(*picture);
        EXPECT_EQ(copied.header.biWidth, c.picture.width) << c.name;
        EXPECT_EQ(copied.header.biHeight, c.picture.height) << c.name;
        const Log& log = FakeEngine().log;
        // The measurement is made unzoomed; the zoom comes before the final extent.
        const auto zoom = std::find_if(log.begin(), log.end(),
                                       [](const std::string& e) { return e.rfind("put .body.style.zoom=", 0) == 0; });
        // A scale of 1 must leave the page's zoom style untouched.
        EXPECT_EQ(zoom != log.end(), c.zoomed) << c.name;
        if (zoom != log.end()) {
            // Zooming before the measurement would change the very size that the scale is applied
            // to.
            EXPECT_GT(zoom - log.begin(), std::find(log.begin(), log.end(), "scrollHeight") - log.begin()) << c.name;
        }
        const std::string final_bitmap = "bitmap " + std::to_string(c.picture.width) + "x" +
                                         std::to_string(c.picture.height);
        EXPECT_NE(std::find(log.begin(), log.end(), final_bitmap), log.end()) << c.name;
        // One bitmap for the layout and one for the picture. Where the picture is 800 x 600 both
        // entries read the same, so the count is what shows the second.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("bitmap", 0) == 0; }),
                  2)
            << c.name;
    }
    script().content = {800, 10};
    FakeEngine().log.clear();
    ASSERT_TRUE(RasterisePage(*document_, initial_, {1.25, std::nullopt, {}}).ok());
    // The factor is written as a plain decimal number with its fraction kept.
    EXPECT_NE(std::find(FakeEngine().log.begin(), FakeEngine().log.end(), "put .body.style.zoom=1.25"),
              FakeEngine().log.end());
}

TEST_F(Rasterise, LaysOutAtTheInitialSizeItIsGiven) {
    script().content = {10, 10};
    ASSERT_TRUE(RasterisePage(*document_, {1024, 10}).ok());
    // Two style entries and the canvas come first, so the layout bitmap is at index 3 and, after
    // the view, its extent at index 5.
    EXPECT_EQ(FakeEngine().log[3], "bitmap 1024x10");
    // 1024 pixels give 27093.33 and 10 give 264.58, rounded to 27093 and 265.
    EXPECT_EQ(FakeEngine().log[5], "extent 27093x265");
}

TEST_F(Rasterise, DrawsOnlyTheRowsAskedFor) {
    // The height is the smaller of the answer and the page's own, so 9000 rows of a 5000-row page
    // give 5000. An empty function stands for no answer, and the last one computes 800 / 2 = 400
    // from the size it is told.
    const struct {
        const char* name;
        PageRows rows;
        int32_t height;  // of the picture; the page measures 800 x 5000
    } cases[] = {
        {"no answer: the whole page", {}, 5000},
        {"the top 300 rows", RowsAnswer(300), 300},
        {"more rows than the page has", RowsAnswer(9000), 5000},
        {"an answer from the size", [](PixelSize page) -> Result<int32_t> { return page.width / 2; }, 400},
    };
    for (const auto& c : cases) {
        script().content = {800, 5000};
        FakeEngine().log.clear();
        PictureShape shape;
        shape.rows = c.rows;
        const Result<DibPicture> picture = RasterisePage(*document_, initial_, shape);
        ASSERT_TRUE(picture.ok()) << c.name;
        EXPECT_EQ(CopyOut(*picture).header.biHeight, c.height) << c.name;
        const Log& log = FakeEngine().log;
        const std::string size = "800x" + std::to_string(c.height);
        // Entries 0 to 10 are the layout and measurement, the same for each case. The next four
        // are the final bitmap, extent, drawing and reading, and all of them must use the reduced
        // height, so that rows not asked for cost nothing.
        EXPECT_EQ(Log(log.begin() + 11, log.begin() + 15),
                  (Log{"bitmap " + size, "extent 21167x" + std::to_string(PixelsToHimetric(c.height)), "draw " + size,
                       "read " + std::to_string(c.height)}))
            << c.name;
    }
}

TEST_F(Rasterise, RowsAnswerIsToldThePictureBeforeItIsDrawn) {
    script().content = {1200, 3000};
    std::vector<std::string> seen;
    PictureShape shape;
    shape.scale = 2;
    // Records the size it is told and the latest log entry, to show when it is called. The failure
    // it returns must become the result of the whole rasterisation.
    shape.rows = [&](PixelSize picture) -> Result<int32_t> {
        seen.push_back(DescribeSize(picture));
        seen.push_back(FakeEngine().log.back());
        return Failure{FailureReason::Cancelled, "size only"};
    };
    const int live_before = FakeEngine().live_objects;
    const Result<DibPicture> picture = RasterisePage(*document_, initial_, shape);
    ASSERT_FALSE(picture.ok());
    EXPECT_EQ(picture.failure().reason, FailureReason::Cancelled);
    // The size is the scaled one, 1200 * 2 by 3000 * 2. The last step before the call is the end
    // of the measurement, so neither the zoom nor the final bitmap has been made yet.
    EXPECT_EQ(seen, (std::vector<std::string>{"2400 x 6000 pixels", "scrollHeight"}));
    EXPECT_EQ(FakeEngine().live_objects, live_before);
    for (const std::string& entry : FakeEngine().log) EXPECT_EQ(entry.rfind("bitmap 2400", 0), std::string::npos);

    // An answer of zero rows is reported as an error and does not produce an empty picture.
    shape.rows = RowsAnswer(0);
    const Result<DibPicture> none = RasterisePage(*document_, initial_, shape);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(Describe(none.failure()), "internal error: 0 rows asked for");
}

TEST_F(Rasterise, TinyPicturesAreBottomUpBlueGreenRed) {
    // Each pixel's colour encodes its position: red = x, green = y, blue = 200.
    script().paint = [](int x, int y, PixelSize) {
        return testing::Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200};
    };
    // These widths cover the possible paddings at the end of a row: 3 bytes become 4, 9 become 12,
    // 12 stay 12 and 15 become 16.
    for (int32_t width : {1, 3, 4, 5}) {
        script().content = {width, 2};
        // The initial size equals the content, because a wider layout would widen the picture.
        const Result<DibPicture> picture = RasterisePage(*document_, {width, 2});
        ASSERT_TRUE(picture.ok()) << width;
        const Copied copied = CopyOut(*picture);
        const std::size_t stride = *DibStride(width);
        ASSERT_EQ(copied.pixels.size(), stride * 2) << width;
        for (int row = 0; row < 2; ++row) {
            const int y = 1 - row;  // the first row is the bottom of the page
            for (int x = 0; x < width; ++x) {
                // Rows start at multiples of the stride, not of 3 * width. For width 5, row 1 and
                // x 2 the offset is 16 + 6 = 22.
                const uint8_t* pixel = &copied.pixels[row * stride + 3 * x];
                EXPECT_EQ(pixel[0], 200) << "width " << width << " x " << x << " row " << row;
                EXPECT_EQ(pixel[1], y) << "width " << width << " x " << x << " row " << row;
                EXPECT_EQ(pixel[2], x) << "width " << width << " x " << x << " row " << row;
            }
        }
    }
}

// One way for a step to fail: `arrange` sets up the script, and the other fields say how the
// failure must look from outside.
struct FailureCase {
    const char* name;
    std::function<void(testing::FakeScript&)> arrange;
    FailureReason reason;
    Log log_tail;  // what the log ends with
};

// Adds parameters to the Rasterise fixture, so each case starts with its fresh document and empty
// log.
class RasteriseFailure : public Rasterise, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RasteriseFailure, ReleasesEverythingAndAllocatesNothing) {
    GetParam().arrange(script());
    // Counted before the run, so the document does not pass for a leak.
    const int live_before = FakeEngine().live_objects;
    const Result<DibPicture> picture = RasterisePage(*document_, initial_);
    ASSERT_FALSE(picture.ok());
    EXPECT_EQ(picture.failure().reason, GetParam().reason);
    EXPECT_EQ(FakeEngine().live_objects, live_before);
    const Log& log = FakeEngine().log;
    const Log& tail = GetParam().log_tail;
    ASSERT_GE(log.size(), tail.size());
    // Comparing the tail shows that the failing step was the last one tried and that releases
    // alone followed it.
    EXPECT_EQ(Log(log.end() - static_cast<std::ptrdiff_t>(tail.size()), log.end()), tail);
    for (const std::string& entry : log) EXPECT_NE(entry.rfind("read ", 0), 0u) << entry;
}

TEST_P(RasteriseFailure, MeasuringFailsTheSameWayWithoutDrawing) {
    GetParam().arrange(script());
    // This run supplies the failure that measuring has to match, down to the wording of the
    // message.
    const Result<DibPicture> picture = RasterisePage(*document_, initial_);
    ASSERT_FALSE(picture.ok());
    const int live_before = FakeEngine().live_objects;
    FakeEngine().log.clear();
    // A refused bitmap is chosen by its number, so the count starts again for the second run;
    // otherwise the failure would fall on a different step or on none.
    FakeEngine().bitmaps_selected = 0;
    const Result<PixelSize> size = MeasurePage(*document_, initial_);
    ASSERT_FALSE(size.ok());
    EXPECT_EQ(Describe(size.failure()), Describe(picture.failure()));
    EXPECT_EQ(FakeEngine().live_objects, live_before);
    for (const std::string& entry : FakeEngine().log) {
        EXPECT_NE(entry.rfind("draw ", 0), 0u) << entry;
        EXPECT_NE(entry.rfind("read ", 0), 0u) << entry;
    }
}

// Each tail releases just what had been obtained before the failing step: without a view there is
// only the canvas, without a scroll height also the metrics, body and view. A missing part of the
// page counts as a malformed document and a refused bitmap as too large a page. The size 800x200
// comes from the fake's default content, which that case leaves as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, RasteriseFailure,
    ::testing::Values(
        FailureCase{"NoCanvas", [](testing::FakeScript& s) { s.canvas_fails = true; }, FailureReason::Internal, {"canvas"}},
        FailureCase{"FirstBitmapRefused", [](testing::FakeScript& s) { s.bitmap_fails_at = 1; }, FailureReason::PageTooLarge,
                    {"bitmap 800x600", "release canvas"}},
        FailureCase{"NoView", [](testing::FakeScript& s) { s.no_view = true; }, FailureReason::MalformedDocument, {"view", "release canvas"}},
        FailureCase{"NoBody", [](testing::FakeScript& s) { s.no_body = true; }, FailureReason::MalformedDocument,
                    {"body", "release canvas", "release view"}},
        FailureCase{"NoBodyMetrics", [](testing::FakeScript& s) { s.no_metrics = true; }, FailureReason::MalformedDocument,
                    {"metrics", "release canvas", "release body", "release view"}},
        FailureCase{"NoScrollWidth", [](testing::FakeScript& s) { s.scroll_width_fails = true; }, FailureReason::MalformedDocument,
                    {"scrollWidth", "release canvas", "release metrics", "release body", "release view"}},
        FailureCase{"NoScrollHeight", [](testing::FakeScript& s) { s.scroll_height_fails = true; }, FailureReason::MalformedDocument,
                    {"scrollHeight", "release canvas", "release metrics", "release body", "release view"}},
        FailureCase{"SecondBitmapRefused", [](testing::FakeScript& s) { s.bitmap_fails_at = 2; }, FailureReason::PageTooLarge,
                    {"bitmap 800x200", "release canvas", "release metrics", "release body", "release view"}},
        FailureCase{"EmptyMeasuredPage", [](testing::FakeScript& s) { s.content = {300, 0}; }, FailureReason::MalformedDocument,
                    {"scrollHeight", "release canvas", "release metrics", "release body", "release view"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Rasterise, InitialSizeOfZeroOrBelowFails) {
    // Either side alone is enough to be refused, and zero counts as well as a negative number.
    for (PixelSize initial : {PixelSize{0, 600}, PixelSize{800, 0}, PixelSize{-300, 600}}) {
        const Result<DibPicture> picture = RasterisePage(*document_, initial);
        ASSERT_FALSE(picture.ok()) << initial.width << "x" << initial.height;
        // The message repeats the size as it was given, so a caller's mistake can be traced from
        // the text.
        EXPECT_EQ(Describe(picture.failure()),
                  "internal error: the initial size is " + DescribeSize(initial));
        EXPECT_EQ(FakeEngine().live_objects, 1);  // only the document
    }
}

}  // namespace
}  // namespace vellis
