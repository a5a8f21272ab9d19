// The plug-in as a host sees it: a module loaded from a folder, its exports
// found by name, its settings read from the INI file beside it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tools/host/loaded_module.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using host::LoadedModule;
using testing::TempFolder;

using GetPluginInfoFn = int(VELLIS_CALL*)(int, char*, int);
using testing::IsSupportedFn;
using GetPreviewFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                       ProgressCallback, intptr_t);
using ConfigurationDlgFn = int(VELLIS_CALL*)(WindowHandle, int);

// A copy of the built module in a folder of its own, optionally with settings.
class PluginCopy {
public:
    // The settings file is written before the module is loaded, so it is in place whenever the
    // module reads it. Its name is the whole module file name, extension included, with .ini
    // added.
    explicit PluginCopy(const std::string* ini_text = nullptr)
        : path_(folder_ / testing::PluginModuleFileName()) {
        std::filesystem::copy_file(testing::BuiltPluginModulePath(), path_);
        if (ini_text) testing::WriteFile(path_.string() + ".ini", *ini_text);
        module_ = std::make_unique<LoadedModule>(path_.string());
    }
    const LoadedModule& module() const { return *module_; }
    std::string Info(int index) const {
        // The buffer is zeroed, so an answer that writes nothing reads back as an empty string.
        char buffer[8192] = {};
        module_->Get<GetPluginInfoFn>("GetPluginInfo")(index, buffer, sizeof buffer);
        return buffer;
    }
    int Supports(const char* name, const void* second = nullptr) const {
        return module_->Get<IsSupportedFn>("IsSupported")(name, second);
    }
    std::filesystem::path path() const { return path_; }

private:
    // The order of these members matters twice: path_ is built from folder_, so the folder must
    // come first, and the module must come last so that it is unloaded before its folder goes.
    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<LoadedModule> module_;
};

TEST(PluginModule, ExportsAllSixNames) {
    PluginCopy plugin;
    ASSERT_TRUE(plugin.module().loaded());
    for (const char* name :
         {"ConfigurationDlg", "GetPicture", "GetPictureInfo", "GetPluginInfo", "GetPreview", "IsSupported"}) {
        EXPECT_NE(plugin.module().Symbol(name), nullptr) << name;
    }
}

TEST(PluginModule, AnswersInformationTable) {
    PluginCopy plugin;
    EXPECT_EQ(plugin.Info(0), "00IN");
    EXPECT_EQ(plugin.Info(1), "Plugin to render Markdown/HTML file - v0.10 (2014/01/03) Written by Brill!");
    // From index 2 on the answers come in pairs, a list of patterns and then its description: 2
    // and 3 for Markdown, 4 and 5 for HTML.
    EXPECT_EQ(plugin.Info(2), "*.md;*.mkd;*.mkdn;*.mdown;*.markdown");
    EXPECT_EQ(plugin.Info(3), "Markdown file");
    EXPECT_EQ(plugin.Info(4), "*.htm;*.html");
    EXPECT_EQ(plugin.Info(5), "HTML file");

    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    auto info = plugin.module().Get<GetPluginInfoFn>("GetPluginInfo");
    // Room for 4 characters holds three and the terminator, and the result counts the three
    // without it. The four # marks after them show that nothing is written past the given size.
    EXPECT_EQ(info(0, buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 8), std::string("00I\0####", 8));
    // Index 6 lies just past the last pair. This call, the negative index and the zero size all
    // return 0, and the last comparison shows that none of them touched the buffer.
    EXPECT_EQ(info(6, buffer, 8), 0);
    EXPECT_EQ(info(-1, buffer, 8), 0);
    EXPECT_EQ(info(0, buffer, 0), 0);
    EXPECT_EQ(std::string(buffer, 8), std::string("00I\0####", 8));
}

TEST(PluginModule, SupportIsDecidedByNameAlone) {
    PluginCopy plugin;
    const char html_bytes[] = "<html><body>x</body></html>";
    // The second argument is tried as null and as HTML bytes, and the answers must not differ:
    // index.txt stays unsupported even with HTML content. Case is ignored in the extension, and
    // .md with no name before it does not count.
    for (const void* second : {static_cast<const void*>(nullptr), static_cast<const void*>(html_bytes)}) {
        EXPECT_EQ(plugin.Supports("C:\\docs\\README.MD", second), 1);
        EXPECT_EQ(plugin.Supports("index.html", second), 1);
        EXPECT_EQ(plugin.Supports("index.txt", second), 0);
        EXPECT_EQ(plugin.Supports(".md", second), 0);
    }
}

TEST(PluginModule, PreviewIsNotOffered) {
    PluginCopy plugin;
    LocalHandle header = nullptr, pixels = nullptr;
    auto preview = plugin.module().Get<GetPreviewFn>("GetPreview");
    EXPECT_EQ(preview("x.md", 0, 0, &header, &pixels, nullptr, 0), -1);
    // The result is -1 whatever is passed, even null slots and a null name, so a host can ask
    // without preparing anything.
    EXPECT_EQ(preview(nullptr, -1, 7, nullptr, nullptr, nullptr, 42), -1);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(pixels, nullptr);
}

TEST(PluginModule, ReadsSettingsBesideItself) {
    const std::string ini = "[vellis]\nextension=*.txt;*.text\nhtml_extension=\n";
    PluginCopy plugin(&ini);
    EXPECT_EQ(plugin.Info(2), "*.txt;*.text");
    EXPECT_EQ(plugin.Info(4), "");
    // The extension setting replaces the built-in list and does not add to it, so readme.md is no
    // longer supported. An empty html_extension turns HTML off.
    EXPECT_EQ(plugin.Supports("notes.txt"), 1);
    EXPECT_EQ(plugin.Supports("readme.md"), 0);
    EXPECT_EQ(plugin.Supports("index.html"), 0);
}

TEST(PluginModule, SettingsFollowTheModuleFileName) {
    TempFolder folder;
    const auto renamed = folder / ("renamed-" + testing::PluginModuleFileName());
    std::filesystem::copy_file(testing::BuiltPluginModulePath(), renamed);
    testing::WriteFile(renamed.string() + ".ini", "[vellis]\nextension=*.renamed\n");
    // This file and the next are decoys: one has the module's usual name, the other the section's
    // name. Reading either would give *.wrong or *.section.
    testing::WriteFile(folder / (testing::PluginModuleFileName() + ".ini"), "[vellis]\nextension=*.wrong\n");
    testing::WriteFile(folder / "vellis.ini", "[vellis]\nextension=*.section\n");
    LoadedModule module(renamed.string());
    char buffer[64] = {};
    module.Get<GetPluginInfoFn>("GetPluginInfo")(2, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "*.renamed");
}

// A module deep in folders: its whole path, however long, names the settings
// file (a path cut at some buffer's size would name another file).
TEST(PluginModule, SettingsBesideAModuleWithALongPath) {
    TempFolder folder;
    std::filesystem::path deep = folder.path();
    // Each pass adds a separator and 120 characters, short enough for one folder name on common
    // file systems. A temporary path of 50 characters, for example, grows by 12 folders, a to l,
    // to 1,502.
    for (char name = 'a'; deep.string().size() < 1500; ++name) deep /= std::string(120, name);
    std::error_code error;
    std::filesystem::create_directories(deep, error);
    // A system that cannot create such a path has nothing to test, so this is a skip and not a
    // failure.
    if (error) GTEST_SKIP() << "no folder of " << deep.string().size() << " characters here: " << error.message();
    const auto module_path = deep / testing::PluginModuleFileName();
    std::filesystem::copy_file(testing::BuiltPluginModulePath(), module_path);
    testing::WriteFile(module_path.string() + ".ini", "[vellis]\nextension=*.deep\n");
    // What a cut path would find instead: a file named after the first 1,024 characters.
    testing::WriteFile(module_path.string().substr(0, 1023) + ".ini", "[vellis]\nextension=*.cut\n");

    LoadedModule module(module_path.string());
    if (!module.loaded()) GTEST_SKIP() << "the platform loads no module from this path: " << module.error();
    // The path the module reports must itself exceed 1,024 characters, or the cut name and the
    // full one could not be told apart by this test.
    ASSERT_GT(module.FilePath().size(), 1024u);
    char buffer[64] = {};
    module.Get<GetPluginInfoFn>("GetPluginInfo")(2, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "*.deep");
}

}  // namespace
}  // namespace vellis
