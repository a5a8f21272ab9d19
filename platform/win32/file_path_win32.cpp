// Narrow names go to the runtime's narrow functions, which read them in the
// ANSI code page; wide names to its wide ones, untouched.
#include <windows.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/file_path.h"
#include "platform/text.h"

namespace vellis::platform {
namespace {

const wchar_t* AsWindowsText(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

std::string NarrowName(const FilePath& path) { return path.is_wide() ? NarrowFromWide(path.wide()) : path.narrow(); }

std::u16string WideName(const FilePath& path) { return path.is_wide() ? path.wide() : WideFromNarrow(path.narrow()); }

std::FILE* OpenFile(const FilePath& path, const char* mode) {
    if (!path.is_wide()) return std::fopen(path.narrow().c_str(), mode);
    std::wstring wide_mode(mode, mode + std::strlen(mode));
    return _wfopen(AsWindowsText(path.wide()), wide_mode.c_str());
}

int FindFileType(const FilePath& path, FileType& type) {
    struct _stat64 status {};
    const int result = path.is_wide() ? _wstat64(AsWindowsText(path.wide()), &status)
                                      : _stat64(path.narrow().c_str(), &status);
    if (result != 0) return errno;
    const auto kind = status.st_mode & _S_IFMT;
    type = kind == _S_IFDIR ? FileType::Folder : kind == _S_IFREG ? FileType::Regular : FileType::Other;
    return 0;
}

}  // namespace vellis::platform
