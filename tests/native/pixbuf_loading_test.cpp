// The loader's own decisions, without gdk-pixbuf: how a page fills a wanted
// size, the format it announces, and which kind a document is.
#include <gtest/gtest.h>

#include <cstring>

#include "loaders/gdk-pixbuf/document_start.h"
#include "loaders/gdk-pixbuf/loader_format.h"
#include "loaders/gdk-pixbuf/page_fit.h"

namespace vellis::pixbuf {
namespace {

// The scale follows the widths, and the rows to render follow from the scale: 256 of 800 columns
// is 0.32, and 256 / 0.32 = 800 rows, cut to the page's own height where that is less.
TEST(PageFit, ScalesByTheWidthsAndCutsBelow) {
    const struct {
        const char* name;
        PixelSize page, wanted;
        int32_t rows;
        double scale_y;
        // Tells a box that is really taller than the scaled page from one that rounding made so.
        // At 68 x 256 the width allows 3011 rows of a page of 3000, so the height gets its own
        // scale of 256 / 3000; at 400 x 400 a page of 200 rows keeps 0.5 and is padded.
        bool padded;
    } cases[] = {
        {"its own size", {800, 3000}, {800, 3000}, 3000, 1.0, false},
        {"a square preview: the top square", {800, 3000}, {256, 256}, 800, 0.32, false},
        {"the page's proportions, rounded", {800, 3000}, {68, 256}, 3000, 256.0 / 3000, false},
        {"a width alone", {800, 3000}, {400, 1500}, 3000, 0.5, false},
        {"larger than the page", {800, 600}, {1600, 1200}, 600, 2.0, false},
        {"a short page in a tall box", {800, 200}, {400, 400}, 200, 0.5, true},
        {"a sliver of a very tall page", {800, 2000000}, {1, 256}, 204800, 1.0 / 800, false},
    };
    for (const auto& c : cases) {
        const PageFit fit = FitPage(c.page, c.wanted);
        EXPECT_EQ(fit.rows, c.rows) << c.name;
        EXPECT_DOUBLE_EQ(fit.scale_x, static_cast<double>(c.wanted.width) / c.page.width) << c.name;
        EXPECT_DOUBLE_EQ(fit.scale_y, c.scale_y) << c.name;
        EXPECT_EQ(fit.padded, c.padded) << c.name;
    }
}

TEST(LoaderFormat, FollowsTheExtensionLists) {
    // The extension starts after the first dot, so tar.gz stays whole. Blanks around it are
    // trimmed, its case is kept, and entries with no dot or nothing after it are dropped.
    EXPECT_EQ(ExtensionsOf("*.md;*.mkd; *.tar.gz;noext;*.;x.HTM "),
              (std::vector<std::string>{"md", "mkd", "tar.gz", "HTM"}));
    const struct {
        const char* name;
        const char* markdown;
        const char* html;
        std::vector<std::string> mime_types, extensions;
        bool signatures;
    } cases[] = {
        {"both lists", "*.md;*.markdown", "*.html", {"text/markdown", "text/x-markdown", "text/html"},
         {"md", "markdown", "html"}, true},
        {"no HTML list", "*.md", "", {"text/markdown", "text/x-markdown"}, {"md"}, false},
        {"no Markdown list", "*", "*.htm", {"text/html"}, {"htm"}, true},
    };
    for (const auto& c : cases) {
        const LoaderFormat format = FormatFor(c.markdown, c.html);
        EXPECT_EQ(format.mime_types, c.mime_types) << c.name;
        EXPECT_EQ(format.extensions, c.extensions) << c.name;
        EXPECT_EQ(!format.signatures.empty(), c.signatures) << c.name;
        for (const SignaturePattern& p : format.signatures) {
            // gdk-pixbuf reads one mask letter for each byte of the prefix, so a shorter mask
            // would be read past its end.
            EXPECT_EQ(std::strlen(p.prefix), std::strlen(p.mask)) << p.prefix;
        }
    }
}

// A leading byte order mark, blanks and closed comments are passed over before the first tag
// decides. An unclosed comment swallows the html tag behind it, so that text counts as Markdown.
TEST(DocumentStart, WholePagesAreHtmlAndTheRestMarkdown) {
    const struct {
        const char* name;
        std::string bytes;
        DocumentKind kind;
    } cases[] = {
        {"doctype", "<!DOCTYPE html><html>", DocumentKind::Html},
        {"html tag in any case", "<HtMl lang=en>", DocumentKind::Html},
        {"after a mark, blanks and comments", "\xEF\xBB\xBF \n<!-- saved --> <!--x-->\n<html>", DocumentKind::Html},
        {"a head first", "<head><title>t</title></head>", DocumentKind::Html},
        {"XHTML", "<?xml version=\"1.0\"?>\n<!DOCTYPE html>", DocumentKind::Html},
        {"a heading", "# Title\n\n<table><tr><td>x</td></tr></table>", DocumentKind::Markdown},
        {"a read-me that opens with HTML", "<p align=\"center\"><img src=\"logo.png\"></p>\n\n# Name",
         DocumentKind::Markdown},
        {"a link tag", "<a href=\"x\">x</a>", DocumentKind::Markdown},
        {"an unclosed comment", "<!-- <html>", DocumentKind::Markdown},
        {"empty", "", DocumentKind::Markdown},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfDocument(c.bytes), c.kind) << c.name;
}

}  // namespace
}  // namespace vellis::pixbuf
