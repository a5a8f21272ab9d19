// A file's name as a host gave it: narrow, in the system's multi-byte
// encoding (what the ANSI exports pass), or UTF-16 (what the wide exports
// pass). Each form reaches the system's file functions as it is: a wide name
// never goes through the ANSI code page, a narrow one never through UTF-16
// where the system opens narrow names itself.
#pragma once

#include <cstdio>
#include <string>

#include "base/host_interface.h"

namespace vellis::platform {

class FilePath {
public:
    FilePath() = default;
    // Narrow names convert implicitly: they were the only kind before.
    FilePath(const char* narrow) : narrow_(narrow ? narrow : "") {}
    FilePath(std::string narrow) : narrow_(std::move(narrow)) {}
    static FilePath FromWide(std::u16string wide);

    bool is_wide() const { return is_wide_; }
    bool empty() const { return is_wide_ ? wide_.empty() : narrow_.empty(); }
    // The form the name came in; the other one is empty.
    const std::string& narrow() const { return narrow_; }
    const std::u16string& wide() const { return wide_; }

private:
    std::string narrow_;
    std::u16string wide_;
    bool is_wide_ = false;
};

// The file of file input: its wide name when a wide export gave one.
FilePath SourceFilePath(const PictureSource& source);

// The name in the system's multi-byte encoding: a narrow name as it is, a
// wide one converted (to UTF-8 on POSIX systems, where that is the name; to
// the ANSI code page on Windows, where characters it lacks become '?' and
// the result serves messages only).
std::string NarrowName(const FilePath& path);
// The name as UTF-16: a narrow one converted from the system's encoding.
std::u16string WideName(const FilePath& path);

// fopen by the name's own form, with fopen's mode ("rb", "r").
std::FILE* OpenFile(const FilePath& path, const char* mode);

enum class FileType { Regular, Folder, Other };
// 0 with the type of what the name names, or the errno value of the failure.
int FindFileType(const FilePath& path, FileType& type);

}  // namespace vellis::platform
