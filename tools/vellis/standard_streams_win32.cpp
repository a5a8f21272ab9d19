#include <fcntl.h>
#include <io.h>

#include "tools/vellis/standard_streams.h"

namespace vellis::cli {

// Binary mode, so that CR LF and Ctrl+Z reach the plug-in as they are.
bool ReadStandardInput(std::string& bytes) {
    _setmode(_fileno(stdin), _O_BINARY);
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, count);
    return !std::ferror(stdin);
}

// Binary mode, so that LF bytes of the picture are not written as CR LF.
std::FILE* BinaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    return stdout;
}

}  // namespace vellis::cli
