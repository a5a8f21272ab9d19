/*
 * Turns the two blocks of a received picture into an image file and reports the outcome in one
 * struct. Unusable blocks and a failed write get different exit codes, and the size is filled in
 * only on success.
 */
#include "tools/vellis/picture_output.h"

#include "base/text_helpers.h"
#include "platform/local_memory.h"
#include "tools/vellis/commands.h"

namespace vellis::cli {

WrittenPicture WriteReceivedPicture(LocalHandle header_handle, LocalHandle pixel_handle, const std::string& path,
                                    const PngOptions& png) {
    // Ownership is taken before anything can fail, so every return frees both blocks. The locks
    // are declared later and so are released first, while the blocks still exist.
    const platform::LocalBlock header_block(header_handle);
    const platform::LocalBlock pixel_block(pixel_handle);
    WrittenPicture written;
    const platform::LocalBlockLock header(header_block.get());
    const platform::LocalBlockLock pixels(pixel_block.get());
    if (!header.bytes() || !pixels.bytes()) {
        written.exit_code = kExitDocumentFailed;
        written.error = "the plug-in handed over unusable picture blocks";
        return written;
    }
    DibView picture;
    if (!DecodeDib(header.bytes(), platform::LocalMemorySize(header_block.get()), pixels.bytes(),
                   platform::LocalMemorySize(pixel_block.get()), picture, written.error)) {
        written.exit_code = kExitDocumentFailed;
        return written;
    }
    // The ending is compared without regard to ASCII case, so page.BMP becomes a BMP. A path with
    // another ending, even .jpg, gets PNG data.
    const bool ok = EndsWithIgnoringAsciiCase(path, ".bmp") ? WriteBmp(path, picture, written.error)
                                                            : WritePng(path, picture, png, written.error);
    if (!ok) {
        written.exit_code = kExitOutputFailed;
        return written;
    }
    written.ok = true;
    written.width = picture.width();
    written.height = picture.height();
    return written;
}

}  // namespace vellis::cli
