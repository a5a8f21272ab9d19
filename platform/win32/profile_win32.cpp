/*
 * Passes profile reads and writes to the Windows profile functions, which look for a file named
 * without a path in the Windows folder.
 */
#include <windows.h>

#include "platform/profile.h"
#include "platform/system_error.h"
#include "platform/whole_file.h"

namespace vellis::platform {

int ProfileReadInt(const char* section, const char* key, int default_value, const char* file) {
    // The call returns an unsigned number; the cast brings negatives back, so a default of -1
    // comes out as -1, not 4294967295.
    return static_cast<int>(GetPrivateProfileIntA(section, key, default_value, file));
}

uint32_t ProfileReadString(const char* section, const char* key, const char* default_value,
                           char* buffer, uint32_t size, const char* file) {
    return GetPrivateProfileStringA(section, key, default_value, buffer, size, file);
}

Status ProfileWriteString(const char* section, const char* key, const char* value, const char* file) {
    if (WritePrivateProfileStringA(section, key, value, file)) return {};
    return Status(FailureReason::FileUnwritable, FileFailureDetail(file, LastSystemErrorText()));
}

}  // namespace vellis::platform
