/*
 * Runs picture requests from source to finished bitmap against a scripted engine and checks sizes,
 * handed-over memory blocks, failure reasons and the count of engine objects left alive. The
 * fixture resets the engine and sets the shared settings before a test, because both outlive a
 * single test and other tests change them. A test then adjusts the engine's script, makes a
 * request through Picture or directly, and reads back what the engine recorded. With the default
 * script the page is 640 by 1500 and the initial size 800 by 600, so an uncut picture is 800 by
 * 1500.
 */
#include "plugin/picture_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/local_memory.h"
#include "plugin/request_options.h"
#include "base/plugin_info_table.h"
#include "settings/plugin_settings.h"
#include "tests/support/fake_engine.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using testing::FakeEngine;

int g_progress_calls = 0;
// First call that asks to abort, 0 for none. With 2, call 1 answers 0 and call 2 and later ones
// answer 1.
int g_abort_from_call = 0;

int VELLIS_CALL CountProgress(int, int, intptr_t) {
    ++g_progress_calls;
    return g_abort_from_call != 0 && g_progress_calls >= g_abort_from_call;
}

class PictureRequest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetFakeEngine();
        Settings().initial_width = 800;
        Settings().initial_height = 600;
        Settings().markdown_extensions = kDefaultMarkdownExtensions;
        Settings().html_extensions = kDefaultHtmlExtensions;
        FakeEngine().script.content = {640, 1500};
        g_progress_calls = 0;
        g_abort_from_call = 0;
    }
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        testing::WriteFile(path, bytes);
        return path;
    }
    // The request's reason for failing, None when it succeeded.
    FailureReason Picture(const PictureSource& source, ProgressCallback progress = nullptr, intptr_t data = 0) {
        // A successful request stores its blocks in header_ and pixels_, which TearDown frees. A
        // test that makes a second picture has to free the first pair itself.
        return RequestPicture(source, header_, pixels_, progress, data).reason();
    }
    void TearDown() override {
        platform::FreeLocalMemory(header_);
        platform::FreeLocalMemory(pixels_);
    }

    testing::TempFolder folder_;
    LocalHandle header_ = nullptr;
    LocalHandle pixels_ = nullptr;
};

TEST_F(PictureRequest, HtmlFileIsLoadedWholeWhateverTheOffset) {
    const std::string path = File("page.html", "<p>x</p>");
    // The last field is 0 for a file and 1 for memory; the middle one is then an offset or a
    // length. Offset 100 lies past the 8 bytes of this file, yet the load succeeds because the
    // engine gets the path and no bytes.
    ASSERT_EQ(Picture({path.c_str(), 100, 0}), FailureReason::None);
    EXPECT_EQ(FakeEngine().loaded_path, path);
    EXPECT_TRUE(FakeEngine().loaded_bytes.empty());
}

TEST_F(PictureRequest, MarkdownFileIsConvertedFromTheOffset) {
    // The offset of 100 skips exactly the run of '#', so only the body line is left to convert.
    // The expected 38 bytes are 37 of markup plus a terminating zero, which converted text carries
    // and raw memory input does not.
    const std::string path = File("notes.md", std::string(100, '#') + "\nbody\n");
    ASSERT_EQ(Picture({path.c_str(), 100, 0}), FailureReason::None);
    EXPECT_EQ(FakeEngine().loaded_bytes, std::string("<html><body><p>body</p></body></html>\0", 38));
}

TEST_F(PictureRequest, NameInNeitherListIsMarkdown) {
    const std::string path = File("page.txt", "<p>raw</p>\n");
    ASSERT_EQ(Picture({path.c_str(), 0, 0}), FailureReason::None);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // bytes begin with the converter's wrapper.
    EXPECT_EQ(FakeEngine().loaded_bytes.rfind("<html><body>", 0), 0u);
}

TEST_F(PictureRequest, MemoryInputIsSniffed) {
    const std::string html = "<!DOCTYPE html><p>x</p>";
    ASSERT_EQ(Picture({html.data(), static_cast<intptr_t>(html.size()), 1}), FailureReason::None);
    EXPECT_EQ(FakeEngine().loaded_bytes, html);  // the host's bytes as they are, no terminator added

    // The next request overwrites both handles, so the first pair would leak without this.
    platform::FreeLocalMemory(header_);
    platform::FreeLocalMemory(pixels_);
    // The tag starts only after 4100 spaces, too late for the sniffing to count it, so the input
    // is converted as Markdown.
    const std::string markdown = std::string(4100, ' ') + "<html>";
    ASSERT_EQ(Picture({markdown.data(), static_cast<intptr_t>(markdown.size()), 1}), FailureReason::None);
    EXPECT_EQ(FakeEngine().loaded_bytes.rfind("<html><body>", 0), 0u);
}

TEST_F(PictureRequest, HandsBothBlocksOver) {
    ASSERT_EQ(Picture({"# x", 3, 1}), FailureReason::None);
    ASSERT_NE(header_, nullptr);
    ASSERT_NE(pixels_, nullptr);
    // 40 bytes is a bare bitmap header with no colour table. The pixels take 800 * 3 = 2400 bytes
    // a row, already a multiple of four and so without padding.
    EXPECT_EQ(platform::LocalMemorySize(header_), 40u);
    EXPECT_EQ(platform::LocalMemorySize(pixels_), 2400u * 1500u);  // 800 wide at least
    EXPECT_EQ(FakeEngine().live_objects, 0);
}

TEST_F(PictureRequest, InfoReportsThePictureSizeAndFreesTheBlocks) {
    PictureInfo info;
    // The non-zero fill proves that the fields expected to be 0 or null are really written by the
    // request.
    std::memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(RequestPictureInfo({"# x", 3, 1}, info).reason(), FailureReason::None);
    EXPECT_EQ(info.left, 0);
    EXPECT_EQ(info.top, 0);
    EXPECT_EQ(info.width, 800);
    EXPECT_EQ(info.height, 1500);
    EXPECT_EQ(info.x_density, 0);
    EXPECT_EQ(info.y_density, 0);
    EXPECT_EQ(info.colorDepth, 24);
    EXPECT_EQ(info.hInfo, nullptr);
    EXPECT_EQ(FakeEngine().live_objects, 0);

    // A real picture of the same source must have the size that the info announced.
    ASSERT_EQ(Picture({"# x", 3, 1}), FailureReason::None);
    BitmapInfoHeader header;
    std::memcpy(&header, platform::LockLocalMemory(header_), sizeof header);
    platform::UnlockLocalMemory(header_);
    EXPECT_EQ(header.biWidth, info.width);
    EXPECT_EQ(header.biHeight, info.height);
}

TEST_F(PictureRequest, TopHeightCutsThePictureForBothRequests) {
    ASSERT_TRUE(SetNextRequestOptions("top_height=200"));
    PictureInfo info{};
    ASSERT_EQ(RequestPictureInfo({"# x", 3, 1}, info).reason(), FailureReason::None);
    EXPECT_EQ(info.height, 200);
    // Options serve one request only, so they are set again for the picture; the last request
    // below runs without them and is back at 1500 rows.
    ASSERT_TRUE(SetNextRequestOptions("top_height=200"));
    ASSERT_EQ(Picture({"# x", 3, 1}), FailureReason::None);
    EXPECT_EQ(platform::LocalMemorySize(pixels_), 2400u * 200u);
    // Used up by the request that took it.
    ASSERT_EQ(RequestPictureInfo({"# x", 3, 1}, info).reason(), FailureReason::None);
    EXPECT_EQ(info.height, 1500);
}

TEST_F(PictureRequest, PagePictureAsksTheHostForItsRows) {
    std::vector<std::string> asked;
    const PageRows half = [&](PixelSize page) -> Result<int32_t> {
        asked.push_back(DescribeSize(page));
        // The callback sees the full page size and answers with the rows it wants: 1500 / 2 = 750,
        // hence 2400 * 750 bytes of pixels.
        return page.height / 2;
    };
    Result<DibPicture> picture = RequestPagePicture({"# x", 3, 1}, half);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(asked, std::vector<std::string>{"800 x 1500 pixels"});
    EXPECT_EQ(platform::LocalMemorySize(picture->pixel_block.get()), 2400u * 750u);

    const PageRows refuse = [](PixelSize) -> Result<int32_t> { return Failure{FailureReason::Cancelled, "no"}; };
    EXPECT_EQ(RequestPagePicture({"# x", 3, 1}, refuse).status().reason(), FailureReason::Cancelled);
    // Overwriting the result destroys the picture it held, so the count below is taken with none
    // left in this test.
    picture = Result<DibPicture>(Failure{});
    EXPECT_EQ(FakeEngine().live_objects, 0);
}

TEST_F(PictureRequest, ProgressIsReportedPerPollAndAtTheEnd) {
    FakeEngine().script.incomplete_polls = 2;
    ASSERT_EQ(Picture({"# x", 3, 1}, CountProgress, 5), FailureReason::None);
    // Two incomplete polls report once each and the completed one reports a last time, 2 + 1 = 3.
    EXPECT_EQ(g_progress_calls, 3);
}

TEST_F(PictureRequest, AbortByCallbackReleasesEverything) {
    FakeEngine().script.incomplete_polls = 5;
    // The second of five incomplete polls aborts, so the request ends inside the wait, before any
    // block is handed over.
    g_abort_from_call = 2;
    EXPECT_EQ(Picture({"# x", 3, 1}, CountProgress, 0), FailureReason::Cancelled);
    EXPECT_EQ(header_, nullptr);
    EXPECT_EQ(pixels_, nullptr);
    EXPECT_EQ(FakeEngine().live_objects, 0);
}

TEST_F(PictureRequest, InfoIgnoresTheWaitResult) {
    // An unreadable state is no failure for either request, unlike an abort, which ends in
    // Cancelled.
    FakeEngine().script.state_read_fails = true;
    PictureInfo info{};
    EXPECT_EQ(RequestPictureInfo({"# x", 3, 1}, info).reason(), FailureReason::None);
    // A failed state read still goes on to draw in GetPicture too.
    EXPECT_EQ(Picture({"# x", 3, 1}), FailureReason::None);
}

// One way for the engine to fail and the reason both requests must give for it. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct FailingCase {
    const char* name;
    std::function<void(testing::FakeScript&)> arrange;
    FailureReason reason;
};

class FailingRequest : public PictureRequest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(FailingRequest, LeavesRecordAndSlotsAsTheyWere) {
    GetParam().arrange(FakeEngine().script);
    // These values are no real handles. They live in locals rather than in header_ and pixels_ so
    // that TearDown does not try to free them.
    LocalHandle sentinel_header = reinterpret_cast<LocalHandle>(0x1111);
    LocalHandle sentinel_pixels = reinterpret_cast<LocalHandle>(0x2222);
    EXPECT_EQ(RequestPicture({"# x", 3, 1}, sentinel_header, sentinel_pixels, nullptr, 0).reason(), GetParam().reason);
    EXPECT_EQ(sentinel_header, reinterpret_cast<LocalHandle>(0x1111));
    EXPECT_EQ(sentinel_pixels, reinterpret_cast<LocalHandle>(0x2222));

    PictureInfo info;
    // A known non-zero pattern lets the comparison below notice a field that was merely set to
    // zero.
    std::memset(&info, 0x5A, sizeof info);
    PictureInfo before = info;
    // The script still holds the same fault, so the info request has to fail for the same reason
    // as the picture request.
    EXPECT_EQ(RequestPictureInfo({"# x", 3, 1}, info).reason(), GetParam().reason);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
    EXPECT_EQ(FakeEngine().live_objects, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingRequest,
    ::testing::Values(FailingCase{"CreateFails", [](testing::FakeScript& s) { s.create_fails = true; }, FailureReason::EngineUnavailable},
                      FailingCase{"LoadFails", [](testing::FakeScript& s) { s.load_fails = true; }, FailureReason::MalformedDocument},
                      FailingCase{"NoBody", [](testing::FakeScript& s) { s.no_body = true; }, FailureReason::MalformedDocument},
                      FailingCase{"NoView", [](testing::FakeScript& s) { s.no_view = true; }, FailureReason::MalformedDocument},
                      FailingCase{"NoScrollSize", [](testing::FakeScript& s) { s.scroll_height_fails = true; }, FailureReason::MalformedDocument},
                      FailingCase{"NoCanvas", [](testing::FakeScript& s) { s.canvas_fails = true; }, FailureReason::Internal}),
    [](const ::testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

TEST_F(PictureRequest, MissingFilesFail) {
    const std::string markdown = (folder_ / "absent.md").string();
    EXPECT_EQ(Picture({markdown.c_str(), 0, 0}), FailureReason::FileUnreadable);
    EXPECT_EQ(FakeEngine().documents_created, 0);  // conversion failed before the engine
    EXPECT_EQ(header_, nullptr);
}

TEST_F(PictureRequest, NothingSurvivesARequest) {
    PictureInfo info{};
    ASSERT_EQ(RequestPictureInfo({"# x", 3, 1}, info).reason(), FailureReason::None);
    ASSERT_EQ(Picture({"# x", 3, 1}), FailureReason::None);
    // Two requests for the same source create two documents: the picture does not reuse the one
    // made for the info.
    EXPECT_EQ(FakeEngine().documents_created, 2);
    EXPECT_EQ(FakeEngine().live_objects, 0);
}

}  // namespace
}  // namespace vellis
