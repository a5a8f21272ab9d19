// The library entry point: settings at load, a COM apartment for every thread
// that starts while the plug-in is loaded.
#include <windows.h>
#include <objbase.h>

#include "plugin/module_life.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            vellis::OnProcessAttach(instance);
            break;
        case DLL_THREAD_ATTACH:
            CoInitialize(nullptr);
            break;
        case DLL_THREAD_DETACH:
            CoUninitialize();
            break;
        default:
            break;
    }
    return TRUE;
}
