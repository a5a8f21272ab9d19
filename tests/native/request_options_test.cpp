// Run options through the module's exports: they shape the calling thread's
// next request only, and never touch the settings or their file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "base/host_interface.h"
#include "platform/local_memory.h"
#include "render/html_engine.h"
#include "tests/support/plugin_location.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using GetPictureInfoFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, PictureInfo*);
using SetOptionsFn = int(VELLIS_CALL*)(const char*, char*, int);

class RequestOptions : public ::testing::Test {
protected:
    void SetUp() override {
        module_path_ = folder_ / testing::PluginModuleFileName();
        std::filesystem::copy_file(testing::BuiltPluginModulePath(), module_path_);
        testing::WriteFile(module_path_.string() + ".ini", kSettings);
        module_ = std::make_unique<host::LoadedModule>(module_path_.string());
        ASSERT_TRUE(module_->loaded());
        info_ = module_->Get<GetPictureInfoFn>("GetPictureInfo");
        set_options_ = module_->Get<SetOptionsFn>("VellisSetNextRequestOptions");
    }
    // The picture's width for Markdown text in memory.
    int32_t WidthOf(const std::string& markdown) const {
        PictureInfo info{};
        if (info_(markdown.data(), static_cast<intptr_t>(markdown.size()), 1, &info) != 0) return -1;
        return info.width;
    }

    static constexpr const char* kSettings = "[vellis]\ninitial_width=640\n";
    testing::TempFolder folder_;
    std::filesystem::path module_path_;
    std::unique_ptr<host::LoadedModule> module_;
    GetPictureInfoFn info_ = nullptr;
    SetOptionsFn set_options_ = nullptr;
};

TEST_F(RequestOptions, ApplyToTheNextRequestOnly) {
    EXPECT_EQ(WidthOf("text"), 640);
    ASSERT_EQ(set_options_("initial_width=1200", nullptr, 0), 0);
    EXPECT_EQ(WidthOf("text"), 1200);
    EXPECT_EQ(WidthOf("text"), 640);
    EXPECT_EQ(testing::ReadFile(module_path_.string() + ".ini"), kSettings);
}

TEST_F(RequestOptions, BelongToTheThreadThatSetThem) {
    ASSERT_EQ(set_options_("initial_width=1000", nullptr, 0), 0);
    int32_t other_thread = 0;
    std::thread([&] { other_thread = WidthOf("text"); }).join();
    EXPECT_EQ(other_thread, 640);
    EXPECT_EQ(WidthOf("text"), 1000);
}

TEST_F(RequestOptions, TheKindAndTheBaseOfMemoryInput) {
    // Markdown that the sniffing rules take for HTML: a table tag in it.
    const std::string markdown = "# Title\n\n<table><tr><td>cell</td></tr></table>\n\n* one\n* two\n";
    PictureInfo sniffed{}, told{};
    ASSERT_EQ(info_(markdown.data(), static_cast<intptr_t>(markdown.size()), 1, &sniffed), 0);
    ASSERT_EQ(set_options_("as=markdown", nullptr, 0), 0);
    ASSERT_EQ(info_(markdown.data(), static_cast<intptr_t>(markdown.size()), 1, &told), 0);
    EXPECT_GT(told.height, sniffed.height);  // a heading and a list, not one run of text

    // An image beside a page read from memory is found through the base.
    testing::WriteFile(folder_ / "tall.svg",
                       "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='500'></svg>");
    const std::string page = "<html><body><img src=\"tall.svg\"></body></html>";
    PictureInfo without{}, with{};
    ASSERT_EQ(info_(page.data(), static_cast<intptr_t>(page.size()), 1, &without), 0);
    ASSERT_EQ(set_options_(("base=" + folder_.path().string()).c_str(), nullptr, 0), 0);
    ASSERT_EQ(info_(page.data(), static_cast<intptr_t>(page.size()), 1, &with), 0);
    EXPECT_LT(without.height, 100);
    EXPECT_GE(with.height, 500);
}

}  // namespace
}  // namespace vellis
