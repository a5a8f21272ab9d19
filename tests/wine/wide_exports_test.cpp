// The wide-character exports of the real module, with the fake HTML engine
// as the platform's document class: names outside the ANSI code page, the
// information texts widened, and wide and ANSI calls on one module.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fake_control.h"
#include "plugin/plugin_interface.h"
#include "render/html_engine.h"
#include "tests/wine/plugin_copy.h"
#include "tests/wine/request_checks.h"

namespace vellis {
namespace {

using GetPluginInfoWFn = int(VELLIS_CALL*)(int, wchar_t*, int);
using IsSupportedWFn = int(VELLIS_CALL*)(const wchar_t*, const void*);
using GetPictureInfoWFn = int(VELLIS_CALL*)(const wchar_t*, intptr_t, uint32_t, PictureInfo*);
using GetPictureWFn = int(VELLIS_CALL*)(const wchar_t*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                        ProgressCallback, intptr_t);
using GetPluginInfoFn = int(VELLIS_CALL*)(int, char*, int);
using IsSupportedFn = int(VELLIS_CALL*)(const char*, const void*);
using GetPictureFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                       ProgressCallback, intptr_t);
using GetLastFailureFn = int(VELLIS_CALL*)(char*, int);

// Japanese, an accented letter and an emoji beyond the basic plane: none of
// it fits one ANSI code page.
const std::wstring kUnicodeName = L"\u6587\u66f8 \u00e9 \U0001F600";

// The plug-in copy is a member, so it is loaded before SetUp and unloaded after TearDown, and the
// references are counted with the module still loaded. It is made without a settings text.
class WideExports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        FakeReset();
        // The folder's name is outside the code page too, so a path converted to ANSI anywhere on
        // the way fails even for a file with a plain name.
        folder_ = std::filesystem::path(plugin_.settings_path()).parent_path() / kUnicodeName;
        std::filesystem::create_directory(folder_);
    }
    void TearDown() override {
        // Frees whatever a test left in the two handles. A test that frees them itself must set
        // them to null, or they would be freed twice.
        LocalFree(header_);
        LocalFree(pixels_);
        EXPECT_EQ(FakeLiveReferences(), 0) << FakeCallLog();
        FakeReset();
        CoUninitialize();
    }
    template <typename Function>
    Function Get(const char* name) const {
        // Export names are narrow strings even for the wide exports. Function must match the
        // export's real signature, as the cast checks nothing.
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(plugin_.module(), name)));
    }
    std::wstring Write(const std::wstring& name, const std::string& bytes) const {
        const std::filesystem::path file = folder_ / name;
        testing::WriteFile(file, bytes);
        return file.wstring();
    }
    BitmapInfoHeader Header() const { return testing::HeaderOf(header_); }

    testing::PluginCopy plugin_;
    std::filesystem::path folder_;
    HLOCAL header_ = nullptr;
    HLOCAL pixels_ = nullptr;
};

TEST_F(WideExports, FilesNamedOutsideTheCodePageAreSupportedMeasuredAndDrawn) {
    // The two letters in front stand for data before the start of the document; the requests below
    // pass the offset 2 to skip them.
    const std::wstring markdown = Write(L"\u30ce\u30fc\u30c8 \u00e9 \U0001F600.md", "xx# Title\r\n");
    const std::wstring html = Write(L"\u30da\u30fc\u30b8 \u00e9 \U0001F600.HTML", "fake: scroll=30x40\n<html></html>");
    const auto supported = Get<IsSupportedWFn>("IsSupportedW");
    EXPECT_EQ(supported(markdown.c_str(), nullptr), 1);
    EXPECT_EQ(supported(html.c_str(), nullptr), 1);
    EXPECT_EQ(supported((folder_ / L"\u30ce\u30fc\u30c8.txt").wstring().c_str(), nullptr), 0);

    // The Markdown file has no line of directives for the fake engine, so the page size is set
    // from outside.
    FakeSetDirectives("fake: scroll=300x400");
    PictureInfo info{};
    ASSERT_EQ(Get<GetPictureInfoWFn>("GetPictureInfoW")(markdown.c_str(), 2, 0, &info), 0);
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 400);

    const auto picture = Get<GetPictureWFn>("GetPictureW");
    ASSERT_EQ(picture(markdown.c_str(), 2, 0, &header_, &pixels_, nullptr, 0), 0);
    int length = 0;
    const char* bytes = FakeLastLoadBytes(&length);
    // The page starts with the heading and has no trace of xx, which shows that the offset was
    // applied. The length of 41 takes in the terminator.
    EXPECT_EQ(std::string(bytes, length), std::string("<html><body><h1>Title</h1></body></html>\0", 41));
    EXPECT_EQ(Header().biHeight, 400);
    LocalFree(header_);
    LocalFree(pixels_);
    // The next request stores new handles here. If it failed, TearDown would otherwise free the
    // old ones again.
    header_ = pixels_ = nullptr;

    // An HTML name by the kind rules, whatever its letter case, loaded by its
    // wide path as it is.
    ASSERT_EQ(picture(html.c_str(), 0, 0, &header_, &pixels_, nullptr, 0), 0);
    EXPECT_EQ(std::wstring(FakeLastLoadPath()), html);
    EXPECT_EQ(Header().biWidth, 30);
    EXPECT_EQ(Header().biHeight, 40);
}

TEST_F(WideExports, AMissingWideFileFailsWithItsReasonAndLeavesTheSlots) {
    const std::wstring missing = (folder_ / L"\u30ce\u30fc\u30c8.md").wstring();
    // Marker values that show whether a failed call wrote to the slots; they are not handles and
    // are not freed.
    LocalHandle header = reinterpret_cast<LocalHandle>(0x10), pixels = reinterpret_cast<LocalHandle>(0x20);
    EXPECT_EQ(Get<GetPictureWFn>("GetPictureW")(missing.c_str(), 0, 0, &header, &pixels, nullptr, 0), 8);
    EXPECT_EQ(header, reinterpret_cast<LocalHandle>(0x10));
    EXPECT_EQ(pixels, reinterpret_cast<LocalHandle>(0x20));
    char message[512] = {};
    EXPECT_EQ(Get<GetLastFailureFn>("VellisGetLastFailure")(message, sizeof message),
              static_cast<int>(FailureReason::FileUnreadable));
    // Only the end of the name is looked for, because the Japanese letters before it have no fixed
    // form in a narrow text.
    EXPECT_NE(std::string(message).find(".md'"), std::string::npos) << message;
}

TEST_F(WideExports, InformationTextsAreTheAnsiOnesWidenedAndCutWithinTheBuffer) {
    const auto wide = Get<GetPluginInfoWFn>("GetPluginInfoW");
    const auto ansi = Get<GetPluginInfoFn>("GetPluginInfo");
    // Indices 0 to 5 have a text; 6 and -1 are tried below and give 0.
    for (int index = 0; index < 6; ++index) {
        char narrow[256] = {};
        wchar_t widened[256] = {};
        const int count = ansi(index, narrow, sizeof narrow);
        EXPECT_EQ(wide(index, widened, 256), count) << index;
        // The count leaves out the terminator. Widening character by character gives the right
        // text as long as it is plain ASCII.
        EXPECT_EQ(std::wstring(widened), std::wstring(narrow, narrow + count)) << index;
    }

    wchar_t buffer[6];
    // The marks show how far a call wrote.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // Room for 4 characters means three of the text and the terminator, so the count is 3 and the
    // fifth place keeps its mark.
    EXPECT_EQ(wide(0, buffer, 4), 3);
    EXPECT_EQ(std::wstring(buffer, 4), std::wstring(L"00I\0", 4));
    EXPECT_EQ(buffer[4], L'#');
    // Room for 1 holds the terminator alone. The second place still has the 0 from the call
    // before, so nothing was written past the first.
    EXPECT_EQ(wide(0, buffer, 1), 0);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(buffer[1], L'0');

    // Filled again, so that the mark left in the first place proves that none of the three calls
    // below wrote even a terminator.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(wide(6, buffer, 6), 0);
    EXPECT_EQ(wide(-1, buffer, 6), 0);
    EXPECT_EQ(wide(0, buffer, 0), 0);
    EXPECT_EQ(buffer[0], L'#');
}

TEST_F(WideExports, AnsiAndWideCallsMixOnOneModule) {
    const auto picture = Get<GetPictureFn>("GetPicture");
    const auto picture_wide = Get<GetPictureWFn>("GetPictureW");
    // No file of this name is written by the test, so the answer has to come from the name.
    EXPECT_EQ(Get<IsSupportedFn>("IsSupported")("notes.md", nullptr), 1);
    EXPECT_EQ(Get<IsSupportedWFn>("IsSupportedW")(L"notes.md", nullptr), 1);

    const std::wstring wide_file = Write(L"\U0001F600.md", "# Wide\n");
    const std::string ansi_file = (std::filesystem::path(plugin_.settings_path()).parent_path() / "ansi.md").string();
    testing::WriteFile(ansi_file, "# Ansi\n");
    const std::string memory = "fake: scroll=11x12\n<html></html>";
    // A second pair of handles, so that the picture from the first wide call stays alive in
    // header_ and pixels_ while the others are made and freed.
    LocalHandle header = nullptr, pixels = nullptr;

    ASSERT_EQ(picture_wide(wide_file.c_str(), 0, 0, &header_, &pixels_, nullptr, 0), 0);
    ASSERT_EQ(picture(ansi_file.c_str(), 0, 0, &header, &pixels, nullptr, 0), 0);
    int length = 0;
    // The last page loaded must be the one from the ANSI call. Building the string without the
    // length works because the page ends with its terminator.
    EXPECT_EQ(std::string(FakeLastLoadBytes(&length)), "<html><body><h1>Ansi</h1></body></html>");
    LocalFree(header);
    LocalFree(pixels);
    // Memory input through the wide export is bytes, as through the ANSI one.
    ASSERT_EQ(picture_wide(reinterpret_cast<const wchar_t*>(memory.data()), static_cast<intptr_t>(memory.size()), 1,
                           &header, &pixels, nullptr, 0),
              0);
    // The size 11x12 stands in the first line of the memory input, so the bytes reached the engine
    // as they were, without a conversion from wide characters.
    const BitmapInfoHeader bitmap = testing::HeaderOf(header);
    EXPECT_EQ(bitmap.biWidth, 11);
    EXPECT_EQ(bitmap.biHeight, 12);
    LocalFree(header);
    LocalFree(pixels);
}

}  // namespace
}  // namespace vellis
