// What native hosts need beyond the plug-in interface: where Windows hosts
// free the picture blocks with LocalFree, they hand them back to the module
// that made them.
#include "base/guarded_call.h"
#include "platform/local_memory.h"
#include "plugin/plugin_interface.h"

extern "C" {

void VellisFreePicture(vellis::LocalHandle header_block, vellis::LocalHandle pixel_block) {
    vellis::GuardedCall(0, [&] {
        vellis::platform::FreeLocalMemory(pixel_block);
        vellis::platform::FreeLocalMemory(header_block);
        return 0;
    });
}

}  // extern "C"
