// The settings keys that shape pictures, through the real module and the fake
// HTML engine: previews, the scale and the user's style sheet, each as the
// engine's calls and the picture show them, and nothing of them without the
// key.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_control.h"
#include "plugin/plugin_interface.h"
#include "render/html_engine.h"
#include "tests/wine/plugin_copy.h"
#include "tests/wine/request_checks.h"

namespace vellis {
namespace {

using PictureCallFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                        ProgressCallback, intptr_t);
using PictureCallWFn = int(VELLIS_CALL*)(const wchar_t*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                         ProgressCallback, intptr_t);
using GetPictureInfoFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, PictureInfo*);

using testing::CallsStartingWith;

// What one export call gave. After a nonzero result the size stays 0 and top_left stays empty,
// because Call returns before it reads the blocks.
struct Picture {
    int result = -2;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> top_left;  // red, green, blue of the first pixel
};

// Each test calls Load itself, since the settings text differs from test to test, and only then
// asks for exports through Get, Call or Html.
class PictureSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        FakeReset();
    }
    void TearDown() override {
        // The module is unloaded first, while the thread still has its COM apartment, and so that
        // references it gives up on unloading are gone before they are counted.
        plugin_.reset();
        EXPECT_EQ(FakeLiveReferences(), 0) << FakeCallLog();
        FakeReset();
        CoUninitialize();
    }
    // A second Load builds the new copy before the old one is destroyed, so a test that wants the
    // old module gone first must reset plugin_ itself.
    void Load(const std::string& settings) { plugin_ = std::make_unique<testing::PluginCopy>(settings); }
    std::filesystem::path Folder() const { return plugin_->settings_path().parent_path(); }
    template <typename Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(plugin_->module(), name)));
    }
    // The picture an export hands over for HTML in memory; the blocks are freed.
    template <typename Function, typename Name>
    Picture Call(Function call, const Name* name_or_data, intptr_t size, uint32_t flags) {
        Picture picture;
        HLOCAL header = nullptr, pixels = nullptr;
        picture.result = call(name_or_data, size, flags, &header, &pixels, nullptr, 0);
        // On failure there are no blocks to lock or free; both handles are still null here.
        if (picture.result != 0) return picture;
        const BitmapInfoHeader bitmap = testing::HeaderOf(header);
        picture.width = bitmap.biWidth;
        picture.height = bitmap.biHeight;
        const auto* bytes = static_cast<const uint8_t*>(LocalLock(pixels));
        // Bitmap rows are padded to a multiple of four bytes. A width of 250 has 750 bytes of
        // pixels, and (750 + 3) / 4 * 4 gives 752.
        const std::size_t stride = (3 * static_cast<std::size_t>(bitmap.biWidth) + 3) / 4 * 4;
        // The rows are stored from the bottom up, so the top row of a picture 600 high is row 599
        // in memory.
        const uint8_t* top = bytes + (bitmap.biHeight - 1) * stride;
        // The bytes of a pixel lie as blue, green, red, and are turned round here.
        picture.top_left = {top[2], top[1], top[0]};
        LocalUnlock(pixels);
        LocalFree(header);
        LocalFree(pixels);
        return picture;
    }
    // The flag 1 says that the input is bytes in memory and that size is their count; requests for
    // a file pass 0 and a path.
    Picture Html(const char* export_name, const std::string& html) {
        return Call(Get<PictureCallFn>(export_name), html.data(), static_cast<intptr_t>(html.size()), 1);
    }

    std::unique_ptr<testing::PluginCopy> plugin_;
};

// The first line is read by the fake engine: it sets the page size to report and paints a red band
// at the top, which makes the first pixel red.
const std::string kLongPage = "fake: scroll=800x50000 bands=ff0000:100\n<html><body></body></html>";

TEST_F(PictureSettings, WithoutThePreviewKeyGetPreviewReadsNothing) {
    Load("[vellis]\n");
    // These are marker values, not real handles. They show that the call left the slots alone, and
    // must never be freed.
    LocalHandle header = reinterpret_cast<LocalHandle>(0x10), pixels = reinterpret_cast<LocalHandle>(0x20);
    EXPECT_EQ(Get<PictureCallFn>("GetPreview")(nullptr, 0, 1, &header, &pixels, nullptr, 0), -1);
    EXPECT_EQ(Get<PictureCallWFn>("GetPreviewW")(nullptr, 0, 1, &header, &pixels, nullptr, 0), -1);
    EXPECT_EQ(header, reinterpret_cast<LocalHandle>(0x10));
    EXPECT_EQ(pixels, reinterpret_cast<LocalHandle>(0x20));
    EXPECT_EQ(std::string(FakeCallLog()), "");
}

// The page is 50000 high, but both drawings stay at 800x600. Extents are in hundredths of a
// millimetre at 96 dots per inch: 800 * 2540 / 96 is 21166.7, rounded to 21167, and 600 * 2540 /
// 96 is 15875.
TEST_F(PictureSettings, APreviewOfALongPageIsItsFirstScreen) {
    Load("[vellis]\npreview=1\n");
    const Picture preview = Html("GetPreview", kLongPage);
    ASSERT_EQ(preview.result, 0);
    EXPECT_EQ(preview.width, 800);
    EXPECT_EQ(preview.height, 600);
    EXPECT_EQ(preview.top_left, (std::vector<uint8_t>{255, 0, 0}));
    // No drawing beyond the first screen.
    EXPECT_EQ(CallsStartingWith({"SetExtent", "Draw"}),
              (std::vector<std::string>{"SetExtent 21167x15875", "Draw 0,0,800,600 on 800x600",
                                        "SetExtent 21167x15875", "Draw 0,0,800,600 on 800x600"}));

    // The same through the wide export, from a file; a short page keeps its height.
    const std::filesystem::path file = Folder() / L"\u77ed\u3044.html";
    // The page is wider than the screen and less high: 900x250 gives a preview of 800x250, so the
    // width is held at 800 while the smaller height is kept.
    testing::WriteFile(file, "fake: scroll=900x250\n<html></html>");
    const Picture short_page = Call(Get<PictureCallWFn>("GetPreviewW"), file.wstring().c_str(), 0, 0);
    ASSERT_EQ(short_page.result, 0);
    EXPECT_EQ(short_page.width, 800);
    EXPECT_EQ(short_page.height, 250);

    // GetPicture still gives the whole page.
    EXPECT_EQ(Html("GetPicture", kLongPage).height, 50000);
}

// The page is laid out and measured without zoom, then zoomed and drawn at twice the measured
// 1000x2500. The last extent follows from the scaled size: 2000 * 2540 / 96 is 52916.7, rounded to
// 52917. A zoom put before the measuring would change this order of calls.
TEST_F(PictureSettings, AScaleZoomsTheBodyForTheFinalDrawingOnly) {
    Load("[vellis]\nscale=2\n");
    FakeReset();
    const Picture scaled = Html("GetPicture", "fake: scroll=1000x2500 bands=ff0000:100\n<html></html>");
    ASSERT_EQ(scaled.result, 0);
    EXPECT_EQ(scaled.width, 2000);
    EXPECT_EQ(scaled.height, 5000);
    EXPECT_EQ(CallsStartingWith({"put", "SetExtent", "Draw", "get_scroll"}),
              (std::vector<std::string>{"put borderWidth=0", "put overflow=hidden", "SetExtent 21167x15875",
                                        "Draw 0,0,800,600 on 800x600", "get_scrollWidth", "get_scrollHeight",
                                        "put zoom=2", "SetExtent 52917x132292", "Draw 0,0,2000,5000 on 2000x5000"}));

    // The information call must report the scaled size too, or a host would reserve room for a
    // picture of another size.
    PictureInfo info{};
    const std::string page = "fake: scroll=1000x2500\n<html></html>";
    ASSERT_EQ(Get<GetPictureInfoFn>("GetPictureInfo")(page.data(), static_cast<intptr_t>(page.size()), 1, &info), 0);
    EXPECT_EQ(info.width, 2000);
    EXPECT_EQ(info.height, 5000);
}

// Outside 0.5 to 4, as no number at all: the default, no zoom.
TEST_F(PictureSettings, ScalesOutOfRangeAreTheDefault) {
    // The page is 1000 wide, so the width shows the scale in use. The limit 4 itself is accepted
    // and gives 4000, while 9 is not cut down to 4 but falls back to 1000. A scale of 1 is valid,
    // yet puts no zoom.
    const struct {
        const char* value;
        const char* zoom;  // null: no zoom put
        int32_t width;
    } cases[] = {{"9", nullptr, 1000}, {"0.1", nullptr, 1000}, {"4", "put zoom=4", 4000},
                 {"1.25", "put zoom=1.25", 1250}, {"two", nullptr, 1000}, {"1", nullptr, 1000}};
    for (const auto& c : cases) {
        Load(std::string("[vellis]\nscale=") + c.value + "\n");
        // Clears the log, so that the zoom lines read below belong to this case alone.
        FakeReset();
        EXPECT_EQ(Html("GetPicture", "fake: scroll=1000x10\n<html></html>").width, c.width) << c.value;
        const std::vector<std::string> zoom = CallsStartingWith({"put zoom"});
        EXPECT_EQ(zoom, c.zoom ? std::vector<std::string>{c.zoom} : std::vector<std::string>{}) << c.value;
        plugin_.reset();
    }
}

// The name in the settings is relative to the folder of the settings file. The style sheet is
// written only after Load, so it has to be read when a picture is requested and not when the
// module is loaded.
TEST_F(PictureSettings, TheUserStyleSheetFollowsThePagesOwn) {
    Load("[vellis]\nstylesheet=user.css\n");
    testing::WriteFile(Folder() / "user.css", "body { background: #f00 }");
    ASSERT_EQ(Html("GetPicture", "<html></html>").result, 0);
    // Index -1 appends the new sheet behind those of the page, so its rules win over equal ones
    // there. It must be in place before the first drawing. The page names no scroll size, and the
    // fake then gives 640x480.
    EXPECT_EQ(CallsStartingWith({"createStyleSheet", "put cssText", "Draw"}),
              (std::vector<std::string>{"createStyleSheet '' at -1", "put cssText=body { background: #f00 }",
                                        "Draw 0,0,800,600 on 800x600", "Draw 0,0,640,480 on 640x480"}));

    // A style sheet that cannot be read is left out.
    std::filesystem::remove(Folder() / "user.css");
    // The same loaded module serves this second request, so a text kept from the first one would
    // show up as a createStyleSheet call.
    FakeReset();
    ASSERT_EQ(Html("GetPicture", "<html></html>").result, 0);
    EXPECT_EQ(CallsStartingWith({"createStyleSheet"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vellis
