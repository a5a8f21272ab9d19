/*
 * Keeps a file's name in the form it came in, unconverted; a source's wide name, when set, wins
 * over its narrow one.
 */
#include "platform/file_path.h"

namespace vellis::platform {

FilePath FilePath::FromWide(std::u16string wide) {
    FilePath path;
    path.wide_ = std::move(wide);
    path.is_wide_ = true;
    return path;
}

FilePath SourceFilePath(const PictureSource& source) {
    if (source.wide_file_name) return FilePath::FromWide(source.wide_file_name);
    return FilePath(source.name_or_data);
}

}  // namespace vellis::platform
