// Hosts may find the exports by ordinal: 1 to 6 in the names' alphabetical
// order; the module's own exports follow them, then the wide-character ones.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/plugin_location.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

// MAKEINTRESOURCEA passes a number in place of the name pointer, so each export is looked up twice
// and the two addresses must be equal.
TEST(PluginModuleOrdinals, AlphabeticalFromOne) {
    HMODULE module = LoadLibraryA(testing::BuiltPluginModulePath().c_str());
    ASSERT_NE(module, nullptr);
    const char* names[] = {"ConfigurationDlg", "GetPicture", "GetPictureInfo",
                           "GetPluginInfo", "GetPreview", "IsSupported"};
    for (int ordinal = 1; ordinal <= 6; ++ordinal) {
        FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
        FARPROC by_name = GetProcAddress(module, names[ordinal - 1]);
        // Without this check a missing name and a missing ordinal would both give null and pass as
        // equal.
        EXPECT_NE(by_name, nullptr) << names[ordinal - 1];
        EXPECT_EQ(by_ordinal, by_name) << "ordinal " << ordinal;
    }
    const char* after[] = {"VellisGetLastFailure", "VellisSetNextRequestOptions", "GetPictureInfoW", "GetPictureW",
                           "GetPluginInfoW", "GetPreviewW", "IsSupportedW"};
    int ordinal = 7;
    for (const char* name : after) {
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)), GetProcAddress(module, name)) << name;
        ++ordinal;
    }
    // The seven names above take ordinals 7 to 13, so this asks for 14. An export added behind the
    // last one fails here until it is listed in after.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)), nullptr);
    FreeLibrary(module);
}

}  // namespace
}  // namespace vellis
