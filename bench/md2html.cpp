// Writes the page text that the plug-in makes of a Markdown file, so that
// every tool of the benchmark is handed the same HTML page.
// Usage: vellis_md2html INPUT.md OUTPUT.html
#include <cstdio>
#include <string>

#include "markdown/markdown_conversion.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT.md OUTPUT.html\n", argv[0]);
        return 2;
    }
    // File input, as a host hands over a file name with start offset 0.
    const vellis::PictureSource source{argv[1], 0, 0};
    const vellis::Result<std::string> page = vellis::ConvertMarkdown(source);
    if (!page.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], vellis::Describe(page.failure()).c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[2]);
        return 1;
    }
    const bool written = std::fwrite(page->data(), 1, page->size(), out) == page->size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
