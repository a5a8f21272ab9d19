// The two picture requests through the module's exports, as a host calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/local_memory.h"
#include "render/dib_layout.h"
#include "render/html_engine.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tests/support/repeated_text.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::Repeated;

using testing::GetPictureInfoFn;
using testing::GetPictureFn;
using testing::SetOptionsFn;

struct ProgressCall {
    int step, total;
    intptr_t data;
};
// The callback is a plain function with no object behind it, so its record and its answer live in
// globals. SetUp resets both, or one test's calls and abort answer would leak into the next.
std::vector<ProgressCall> g_calls;
int g_answer = 0;

// The value returned goes back to the module: 0 lets the picture continue, and 1 makes the request
// stop with result 1.
int VELLIS_CALL Record(int step, int total, intptr_t data) {
    g_calls.push_back({step, total, data});
    return g_answer;
}

class PictureExports : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_answer = 0;
        // The module runs from a copy in an empty folder. Its settings come from an INI file
        // beside it, so a file next to the built module cannot change these results.
        std::filesystem::copy_file(testing::BuiltPluginModulePath(), folder_ / testing::PluginModuleFileName());
        module_ = std::make_unique<host::LoadedModule>((folder_ / testing::PluginModuleFileName()).string());
        ASSERT_TRUE(module_->loaded());
        info_ = module_->Get<GetPictureInfoFn>("GetPictureInfo");
        picture_ = module_->Get<GetPictureFn>("GetPicture");
    }
    // Whatever handles the members still hold are freed here. A test that frees them itself must
    // set them back to null, or they would be freed twice.
    void TearDown() override {
        platform::FreeLocalMemory(header_);
        platform::FreeLocalMemory(pixels_);
    }
    std::string File(const std::string& name, const std::string& bytes) {
        testing::WriteFile(folder_ / name, bytes);
        return (folder_ / name).string();
    }
    // The header is copied out while the block is locked, so the result stays valid after the
    // block is unlocked or freed. It needs a successful picture first, because header_ is
    // otherwise null.
    BitmapInfoHeader Header() const {
        BitmapInfoHeader header{};
        std::memcpy(&header, platform::LockLocalMemory(header_), sizeof header);
        platform::UnlockLocalMemory(header_);
        return header;
    }
    int Picture(const std::string& path, intptr_t offset = 0, ProgressCallback progress = nullptr,
                intptr_t data = 0) {
        return picture_(path.c_str(), offset, 0, &header_, &pixels_, progress, data);
    }
    int PictureOfMemory(const std::string& bytes) {
        return picture_(bytes.data(), static_cast<intptr_t>(bytes.size()), 1, &header_, &pixels_, nullptr, 0);
    }

    // The folder is declared before the module so that it is destroyed after it; Windows does not
    // delete the file of a module that is still loaded.
    testing::TempFolder folder_;
    std::unique_ptr<host::LoadedModule> module_;
    GetPictureInfoFn info_ = nullptr;
    GetPictureFn picture_ = nullptr;
    LocalHandle header_ = nullptr;
    LocalHandle pixels_ = nullptr;
};

TEST_F(PictureExports, MarkdownFileGivesAWholePicture) {
    ASSERT_EQ(Picture(File("doc.md", "# Title\n\nSome text.\n")), 0);
    ASSERT_NE(header_, nullptr);
    ASSERT_NE(pixels_, nullptr);
    // Exactly 40 bytes means the header stands alone with no colour table after it, as suits
    // 24-bit pixels.
    EXPECT_EQ(platform::LocalMemorySize(header_), 40u);
    const BitmapInfoHeader header = Header();
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_GT(header.biWidth, 0);
    EXPECT_GT(header.biHeight, 0);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, 0u);
    // Rows of a DIB are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes but
    // take 16. The block may be larger than asked for, so its size is a lower bound and not an
    // exact match.
    const std::size_t stride = *DibStride(header.biWidth);
    EXPECT_GE(platform::LocalMemorySize(pixels_), stride * header.biHeight);
}

// GetPictureInfo measures without drawing; its record must be what the
// picture's header says, on every kind of page.
TEST_F(PictureExports, InfoAgreesWithThePicture) {
    const auto set_options = module_->Get<SetOptionsFn>("VellisSetNextRequestOptions");
    ASSERT_NE(set_options, nullptr);
    const std::string long_text = Repeated("A paragraph of some words to fill a line.\n\n", 40);
    const struct {
        const char* name;
        std::string file;
        std::string text;
        // Rows that give no options get an empty string, which the module accepts as a request
        // with defaults.
        const char* options = "";  // run options of both requests
    } cases[] = {
        {"short Markdown list", "a.md", "# A\n\n* one\n* two\n"},
        {"two paragraphs", "b.html", "<html><body><p>para</p><p>another</p></body></html>"},
        {"a table and code", "c.md", "| a | b |\n|---|---|\n| 1 | 2 |\n\n    int x = 1;\n"},
        {"taller than several drawing bands", "d.md", Repeated("A paragraph of some words to fill a line.\n\n", 700)},
        {"a line wider than the layout", "e.html", "<html><body><pre>" + std::string(400, 'w') + "</pre></body></html>"},
        {"a wide and tall box", "f.html", "<html><body><div style=\"width:1200px;height:9000px\"></div></body></html>"},
        {"Japanese text", "g.md", "# \xE6\x97\xA5\xE6\x9C\xAC\n\n\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\n"},
        {"a bordered body", "h.html", "<html><body style=\"border:20px solid red;margin:0\"><p>x</p></body></html>"},
        {"empty body", "i.html", "<html><body></body></html>"},
        {"scaled", "j.md", long_text, "scale=1.5"},
        {"only the top", "k.md", long_text, "top_height=300"},
        {"a narrower first layout", "l.md", long_text, "initial_width=500"},
    };
    for (const auto& c : cases) {
        const std::string path = File(c.file, c.text);
        PictureInfo info;
        // The record is filled with a pattern first, so a field that the request leaves unwritten
        // shows up as a mismatch instead of passing as a lucky zero.
        std::memset(&info, 0x5A, sizeof info);
        ASSERT_EQ(set_options(c.options, nullptr, 0), 0) << c.name;
        ASSERT_EQ(info_(path.c_str(), 0, 0, &info), 0) << c.name;
        // Options last for one request, so they are set a second time; without this the picture
        // would be drawn with defaults and the scaled row would compare two different sizes.
        ASSERT_EQ(set_options(c.options, nullptr, 0), 0) << c.name;
        ASSERT_EQ(Picture(path), 0) << c.name;
        const BitmapInfoHeader header = Header();
        EXPECT_EQ(info.left, 0) << c.name;
        EXPECT_EQ(info.top, 0) << c.name;
        EXPECT_EQ(info.width, header.biWidth) << c.name;
        EXPECT_EQ(info.height, header.biHeight) << c.name;
        EXPECT_EQ(info.x_density, header.biXPelsPerMeter) << c.name;
        EXPECT_EQ(info.y_density, header.biYPelsPerMeter) << c.name;
        EXPECT_EQ(info.colorDepth, header.biBitCount) << c.name;
        EXPECT_EQ(info.hInfo, nullptr) << c.name;
        // The next row overwrites both handles, so they are freed here. Setting them to null keeps
        // TearDown from freeing them again if a later row stops the test early.
        platform::FreeLocalMemory(header_);
        platform::FreeLocalMemory(pixels_);
        header_ = pixels_ = nullptr;
    }
}

TEST_F(PictureExports, HtmlFromMemory) {
    ASSERT_EQ(PictureOfMemory("<!DOCTYPE html><html><body><p>x</p></body></html>"), 0);
    EXPECT_GT(Header().biHeight, 0);
}

TEST_F(PictureExports, ProgressEndsWithOneFinalCall) {
    ASSERT_EQ(Picture(File("p.md", "text\n"), 0, Record, 1234), 0);
    ASSERT_FALSE(g_calls.empty());
    // The loop leaves out the last call. Writing i + 1 < size avoids subtracting from an unsigned
    // size. Three calls, for example, must read 0 of 1, 0 of 1 and then 1 of 1.
    for (std::size_t i = 0; i + 1 < g_calls.size(); ++i) {
        EXPECT_EQ(g_calls[i].step, 0);
        EXPECT_EQ(g_calls[i].total, 1);
    }
    EXPECT_EQ(g_calls.back().step, 1);
    EXPECT_EQ(g_calls.back().total, 1);
    EXPECT_EQ(g_calls.back().data, 1234);
}

TEST_F(PictureExports, CallbackAbortGivesOneAndNoPicture) {
    g_answer = 1;
    EXPECT_EQ(Picture(File("p.md", "text\n"), 0, Record, 0), 1);
    // The slots keep the null they had before the call, so an aborted request leaves the host
    // nothing to free.
    EXPECT_EQ(header_, nullptr);
    EXPECT_EQ(pixels_, nullptr);
}

TEST_F(PictureExports, FailuresLeaveRecordAndSlotsUntouched) {
    const std::string missing_markdown = (folder_ / "absent.md").string();
    const std::string missing_html = (folder_ / "absent.html").string();
    for (const std::string& path : {missing_markdown, missing_html}) {
        // These are marker values, not real handles. They are kept in locals because TearDown
        // would free them if they were stored in header_ and pixels_.
        LocalHandle header = reinterpret_cast<LocalHandle>(0x10), pixels = reinterpret_cast<LocalHandle>(0x20);
        EXPECT_EQ(picture_(path.c_str(), 0, 0, &header, &pixels, nullptr, 0), 8) << path;
        EXPECT_EQ(header, reinterpret_cast<LocalHandle>(0x10));
        EXPECT_EQ(pixels, reinterpret_cast<LocalHandle>(0x20));
        PictureInfo info;
        std::memset(&info, 0x5A, sizeof info);
        const PictureInfo before = info;
        EXPECT_EQ(info_(path.c_str(), 0, 0, &info), 8) << path;
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << path;
    }
}

TEST_F(PictureExports, NullArgumentsAreRefused) {
    EXPECT_EQ(picture_(nullptr, 0, 1, &header_, &pixels_, nullptr, 0), 8);
    // Here the source is a valid one-byte block and just the header slot is null, so the refusal
    // comes from the slot. The result 8 is the one a missing file gives too.
    EXPECT_EQ(picture_("x", 1, 1, nullptr, &pixels_, nullptr, 0), 8);
    EXPECT_EQ(info_("x", 1, 1, nullptr), 8);
}

// Hosts that load and free the plug-in around every picture.
TEST_F(PictureExports, ModuleLoadedAgainForEveryPicture) {
    const std::string path = (folder_ / testing::PluginModuleFileName()).string();
    const std::string markdown = "# Again\n";
    for (int round = 0; round < 8; ++round) {
        // In the first round the module from SetUp is still loaded while this one is created. From
        // the second round on module_ is empty, so the load starts from nothing.
        module_ = std::make_unique<host::LoadedModule>(path);
        ASSERT_TRUE(module_->loaded()) << round;
        // The address has to be looked up again after each load, since the old one pointed into an
        // unloaded module. info_ is not renewed here and must not be called in this test.
        picture_ = module_->Get<GetPictureFn>("GetPicture");
        ASSERT_EQ(PictureOfMemory(markdown), 0) << round;
        platform::FreeLocalMemory(header_);
        platform::FreeLocalMemory(pixels_);
        header_ = pixels_ = nullptr;
        module_.reset();
    }
}

TEST_F(PictureExports, RefusedRunOptionsSayWhyAndKeepNothing) {
    const auto set_options = module_->Get<SetOptionsFn>("VellisSetNextRequestOptions");
    ASSERT_NE(set_options, nullptr);
    char error[256];
    // One bad line refuses the whole text, even though the line before it is valid, and the
    // message quotes the offending line.
    EXPECT_EQ(set_options("initial_width=700\nzoom=2", error, sizeof error), 1);
    EXPECT_STREQ(error, "unknown option 'zoom=2'");
    EXPECT_EQ(set_options("initial_width=700", error, sizeof error), 0);
    // Success clears the message, so the earlier error does not linger in the host's buffer.
    EXPECT_STREQ(error, "");
    EXPECT_EQ(set_options(nullptr, nullptr, 0), 0);
    EXPECT_EQ(set_options("as=pdf", nullptr, 0), 1);
    // The refused as=pdf must not stick: the next request still draws Markdown as usual.
    ASSERT_EQ(PictureOfMemory("# Plain\n"), 0);
}

TEST_F(PictureExports, TheHostsBlockIsNotModified) {
    // The block mixes CRLF line ends with a 0x1A byte, the old DOS end-of-text mark, which are the
    // places where a parser working in place would be tempted to write.
    std::string block = "# Heading\r\n\r\nText\x1A more";
    const std::string before = block;
    ASSERT_EQ(PictureOfMemory(block), 0);
    EXPECT_EQ(block, before);
}

}  // namespace
}  // namespace vellis
