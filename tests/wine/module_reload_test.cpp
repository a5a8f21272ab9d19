// Hosts that load and free the plug-in for every picture: each load must give
// back what it takes, or the host process runs out of thread-local storage
// slots after about a thousand pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/plugin_location.h"

namespace vellis {
namespace {

DWORD NextThreadStorageSlot() {
    const DWORD slot = TlsAlloc();
    TlsFree(slot);
    return slot;
}

TEST(PluginModuleReload, GivesBackThreadStorageAtEveryUnload) {
    const std::string path = testing::BuiltPluginModulePath();
    using GetPluginInfoFn = int(VELLIS_CALL*)(int, char*, int);
    const DWORD before = NextThreadStorageSlot();
    for (int i = 0; i < 200; ++i) {
        HMODULE module = LoadLibraryA(path.c_str());
        ASSERT_NE(module, nullptr) << "load " << i;
        char buffer[8];
        const auto info = reinterpret_cast<GetPluginInfoFn>(reinterpret_cast<void*>(GetProcAddress(module, "GetPluginInfo")));
        info(0, buffer, sizeof buffer);
        FreeLibrary(module);
    }
    EXPECT_LT(NextThreadStorageSlot(), before + 10);
}

}  // namespace
}  // namespace vellis
