// Draws an HTML or Markdown file the way the plug-in does and writes the
// picture as a PNG: render_to_png [--as-file] INPUT OUTPUT.png [WIDTH HEIGHT].
// Markdown (.md) goes through discount and is framed as a page first, then
// loaded from memory like the plug-in does, so relative images do not
// resolve; --as-file loads the framed page from a file beside the Markdown
// instead, which gives it the Markdown's folder as its base.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/document_loading.h"
#include "tests/native/markdown_page.h"
#include "tests/native/page_rendering.h"
#include "tests/native/png_output.h"
#include "tests/support/temp_folder.h"

using namespace vellis;
using namespace vellis::testing;

namespace {

bool IsMarkdown(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot != std::string::npos && path.substr(dot) == ".md";
}

bool LoadFramedPageFromFile(HtmlDocument& slot, const std::string& page, const std::string& markdown_path) {
    const std::filesystem::path beside = std::filesystem::path(markdown_path).parent_path() /
                                         (".render_to_png-" + std::to_string(getpid()) + ".html");
    WriteFile(beside, page);
    const bool loaded = LoadHtmlFromFile(slot, beside.string().c_str());
    std::error_code ignored;
    std::filesystem::remove(beside, ignored);
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool as_file = false;
    if (!args.empty() && args.front() == "--as-file") {
        as_file = true;
        args.erase(args.begin());
    }
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "usage: %s [--as-file] INPUT OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const std::string input = args[0];
    const std::string output = args[1];
    PixelSize initial = kInitialSize;
    if (args.size() == 4) initial = {std::atoi(args[2].c_str()), std::atoi(args[3].c_str())};

    HtmlDocument slot;
    bool loaded = false;
    if (IsMarkdown(input)) {
        const std::optional<std::string> page = MarkdownPage(ReadFile(input));
        if (!page) {
            std::fprintf(stderr, "discount could not convert %s\n", input.c_str());
            return 1;
        }
        // Like the plug-in: the page text with its terminating zero byte.
        loaded = as_file ? LoadFramedPageFromFile(slot, *page, input)
                         : LoadHtmlFromMemory(slot, page->c_str(), static_cast<uint32_t>(page->size() + 1));
    } else {
        loaded = LoadHtmlFromFile(slot, input.c_str());
    }
    if (!loaded) {
        std::fprintf(stderr, "the engine did not load %s\n", input.c_str());
        return 1;
    }
    const std::optional<RenderedPage> picture = RasteriseDocument(*slot, initial);
    if (!picture) {
        std::fprintf(stderr, "the page could not be drawn\n");
        return 1;
    }
    if (!WritePng(*picture, output)) {
        std::fprintf(stderr, "could not write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", output.c_str(), picture->width(), picture->height());
    return 0;
}
