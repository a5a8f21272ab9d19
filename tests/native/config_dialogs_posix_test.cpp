// Without a dialog system the configuration call shows nothing, stores
// nothing and answers 0.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "plugin/plugin_interface.h"
#include "tests/support/plugin_location.h"
#include "tools/host/loaded_module.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using ConfigurationDlgFn = int(VELLIS_CALL*)(WindowHandle, int);
using GetPluginInfoFn = int(VELLIS_CALL*)(int, char*, int);

// Loads the built plug-in module from a temporary folder, calls its configuration export with
// ordinary, negative and extreme function numbers, and checks that each call answers 0. It then
// looks for side effects: no .ini file beside the module and an unchanged list of file types.
TEST(ConfigurationWithoutDialogs, AnswersZeroAndChangesNothing) {
    testing::TempFolder folder;
    const auto path = folder / testing::PluginModuleFileName();
    // The copy gives the module a folder of its own, so an .ini found there can only stem from
    // this test.
    std::filesystem::copy_file(testing::BuiltPluginModulePath(), path);
    host::LoadedModule module(path.string());
    ASSERT_TRUE(module.loaded());
    auto configure = module.Get<ConfigurationDlgFn>("ConfigurationDlg");
    ASSERT_NE(configure, nullptr);

    int host_window = 0;
    for (int function_number : {0, 1, 2, -1, INT_MAX, INT_MIN}) {
        EXPECT_EQ(configure(&host_window, function_number), 0) << "function " << function_number;
        EXPECT_EQ(configure(nullptr, function_number), 0) << "function " << function_number;
    }
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".ini"));
    char list[64] = {};
    // The expected list has 36 characters, so it fits the 64 bytes with its null.
    module.Get<GetPluginInfoFn>("GetPluginInfo")(2, list, sizeof list);
    EXPECT_STREQ(list, "*.md;*.mkd;*.mkdn;*.mdown;*.markdown");
}

}  // namespace
}  // namespace vellis
