#include "tools/vellis/image_writers.h"

namespace vellis::cli {

// Windows has no WebP encoder of its own, and the build brings none.
ImageWriter WebpWriter() { return nullptr; }

}  // namespace vellis::cli
