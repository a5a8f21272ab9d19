// The gdk-pixbuf loader as viewers use it: gdk-pixbuf finds it through the
// loader cache that GDK_PIXBUF_MODULE_FILE names (the build makes one that
// lists it beside the system's loaders), and every picture here goes
// through gdk-pixbuf's own calls.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/gobject_owner.h"
#include "base/unique_handle.h"
#include "tests/support/plugin_location.h"
#include "tests/support/process_locale.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using Pixbuf = GObjectOwner<GdkPixbuf>;
using Loader = GObjectOwner<GdkPixbufLoader>;
using Error = UniqueHandle<GError*, CallOnClose<g_error_free>>;

// A page of known colours: a red band at the top, a blue one at the bottom,
// 800 x 3600 pixels in all.
constexpr const char* kBandedPage =
    "<html><body style=\"margin:0\"><div style=\"background:#ff0000;height:300px\"></div>"
    "<div style=\"height:3000px\"></div><div style=\"background:#0000ff;height:300px\"></div></body></html>";

// Goes in both as a file and in chunks, so the pictures of the two ways can be compared. It is 70
// bytes long: chunks of 7 make ten writes, and a chunk of 97 takes it whole.
constexpr const char* kMarkdown = "# A title\n\nSome *emphasis*, a [link](x.html) and a list:\n\n- one\n- two\n";

// Rows of pixels without the padding at their ends.
std::vector<guchar> PixelRows(GdkPixbuf* pixbuf) {
    std::vector<guchar> rows;
    // Samples are one byte each, so a row of 800 pixels with three channels is 2400 bytes. The
    // padding after it has no defined contents and could make equal pictures compare unequal.
    const int row_bytes = gdk_pixbuf_get_width(pixbuf) * gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
        const guchar* row = pixels + static_cast<std::size_t>(y) * gdk_pixbuf_get_rowstride(pixbuf);
        rows.insert(rows.end(), row, row + row_bytes);
    }
    return rows;
}

// Whether some pixel is near the colour (scaling blends the edges).
bool HasColour(GdkPixbuf* pixbuf, int red, int green, int blue) {
    const std::vector<guchar> rows = PixelRows(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    for (std::size_t i = 0; i + 2 < rows.size(); i += channels) {
        // The samples promote to int, so a difference may be negative. With a tolerance of 40,
        // pure red takes 216 to 255 in the first sample and 0 to 39 in the other two.
        if (std::abs(rows[i] - red) < 40 && std::abs(rows[i + 1] - green) < 40 && std::abs(rows[i + 2] - blue) < 40) {
            return true;
        }
    }
    return false;
}

// What a GdkPixbufLoader told its signal handlers.
struct LoaderSignals {
    int size_prepared = 0;
    int area_prepared = 0;
    int area_updated = 0;
    int offered_width = 0, offered_height = 0;
    // Sum of the areas that area-updated reports. Strips that neither overlap nor leave gaps add
    // up to the picture's width times height: two strips of 800 x 100 give 160000.
    int updated_pixels = 0;
};

// The handlers keep a bare pointer to seen and are not disconnected, so seen has to stay in place
// for as long as the loader can emit signals.
void Watch(GdkPixbufLoader* loader, LoaderSignals& seen) {
    g_signal_connect(loader, "size-prepared", G_CALLBACK(+[](GdkPixbufLoader*, int w, int h, gpointer data) {
                         auto* s = static_cast<LoaderSignals*>(data);
                         ++s->size_prepared;
                         s->offered_width = w;
                         s->offered_height = h;
                     }),
                     &seen);
    g_signal_connect(loader, "area-prepared", G_CALLBACK(+[](GdkPixbufLoader*, gpointer data) {
                         ++static_cast<LoaderSignals*>(data)->area_prepared;
                     }),
                     &seen);
    g_signal_connect(loader, "area-updated", G_CALLBACK(+[](GdkPixbufLoader*, int, int, int w, int h, gpointer data) {
                         auto* s = static_cast<LoaderSignals*>(data);
                         ++s->area_updated;
                         s->updated_pixels += w * h;
                     }),
                     &seen);
}

// The bytes written `chunk` at a time, as a viewer reading a stream does;
// `width` and `height` of 0 ask for no size.
struct IncrementalLoad {
    Pixbuf pixbuf;
    Error error;
    LoaderSignals seen;
};

// Runs one loader from creation to close. On a failure it returns early with no pixbuf and the
// error of the call that failed, while seen keeps the signals counted until then.
IncrementalLoad LoadIncrementally(const std::string& bytes, std::size_t chunk, int width = 0, int height = 0) {
    IncrementalLoad load;
    // Asking for the loader by name passes over gdk-pixbuf's choice by content, so bytes of no
    // known type reach it too; a missing loader gives null and an error.
    Loader loader(gdk_pixbuf_loader_new_with_type("vellis", load.error.put()));
    if (!loader) return load;
    // Connected before the first write, so that no signal is missed. load is declared before
    // loader and is destroyed after it, which keeps the pointer to seen good.
    Watch(loader.get(), load.seen);
    // gdk-pixbuf ignores a size set after size-prepared, so this comes before the bytes. The width
    // alone decides whether a size is set at all.
    if (width > 0) gdk_pixbuf_loader_set_size(loader.get(), width, height);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t count = std::min(chunk, bytes.size() - at);
        if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data() + at), count,
                                     load.error.put())) {
            gdk_pixbuf_loader_close(loader.get(), nullptr);
            return load;
        }
    }
    // A write can accept bytes whose document is refused at the close, so this result counts as
    // much as the write's.
    if (!gdk_pixbuf_loader_close(loader.get(), load.error.put())) return load;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    // The loader owns the pixbuf it returns and is released when this function ends; the added
    // reference lets the picture outlive it.
    if (pixbuf) load.pixbuf.reset(GDK_PIXBUF(g_object_ref(pixbuf)));
    return load;
}

std::string Message(const Error& error) { return error ? error->message : "(no error)"; }

// The format's name, which gdk-pixbuf hands over as a copy.
std::string FormatName(GdkPixbufFormat* format) {
    const UniqueHandle<gchar*, CallOnClose<g_free>> name(gdk_pixbuf_format_get_name(format));
    return name ? name.get() : "";
}

class PixbufLoader : public ::testing::Test {
protected:
    testing::TempFolder folder_;
};

TEST_F(PixbufLoader, IsListedWithItsTypes) {
    GdkPixbufFormat* ours = nullptr;
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* item = formats; item; item = item->next) {
        auto* format = static_cast<GdkPixbufFormat*>(item->data);
        if (FormatName(format) == "vellis") ours = format;
    }
    // Frees the list nodes only. The formats belong to gdk-pixbuf, so ours stays usable below.
    g_slist_free(formats);
    // The message shows which cache was in force, as an unset or wrong variable can leave the
    // loader out of the list; the ?: puts an empty string in place of null.
    ASSERT_NE(ours, nullptr) << "GDK_PIXBUF_MODULE_FILE=" << (std::getenv("GDK_PIXBUF_MODULE_FILE") ?: "");
    std::vector<std::string> mime_types, extensions;
    gchar** types = gdk_pixbuf_format_get_mime_types(ours);
    for (gchar** type = types; *type; ++type) mime_types.emplace_back(*type);
    g_strfreev(types);
    gchar** names = gdk_pixbuf_format_get_extensions(ours);
    for (gchar** name = names; *name; ++name) extensions.emplace_back(*name);
    g_strfreev(names);
    EXPECT_EQ(mime_types, (std::vector<std::string>{"text/markdown", "text/x-markdown", "text/html"}));
    EXPECT_EQ(extensions, (std::vector<std::string>{"md", "mkd", "mkdn", "mdown", "markdown", "htm", "html"}));
    EXPECT_FALSE(gdk_pixbuf_format_is_writable(ours));
}

TEST_F(PixbufLoader, LoadsDocumentsWholeAndAtASize) {
    const struct {
        const char* name;
        const char* file;
        const char* bytes;
    } cases[] = {
        {"Markdown", "notes.md", kMarkdown},
        {"HTML", "page.html", "<!DOCTYPE html><html><body><h1>Heading</h1><p>Text.</p></body></html>"},
        {"HTML by its markers under a Markdown name", "page.md", "<html><body><table><tr><td>x</td></tr></table>"},
    };
    for (const auto& c : cases) {
        const std::string path = folder_.Write(c.file, c.bytes);
        Error error;
        const Pixbuf whole(gdk_pixbuf_new_from_file(path.c_str(), error.put()));
        ASSERT_TRUE(whole) << c.name << ": " << Message(error);
        EXPECT_EQ(gdk_pixbuf_get_width(whole.get()), 800) << c.name;
        EXPECT_GT(gdk_pixbuf_get_height(whole.get()), 20) << c.name;
        EXPECT_EQ(gdk_pixbuf_get_n_channels(whole.get()), 3) << c.name;
        EXPECT_FALSE(gdk_pixbuf_get_has_alpha(whole.get())) << c.name;

        // Fits the picture into the box with its proportions kept. These pages are shorter than
        // they are wide, so the width is the side that reaches 256: a page of 800 x 400 would come
        // out as 256 x 128.
        const Pixbuf small(gdk_pixbuf_new_from_file_at_size(path.c_str(), 256, 256, error.put()));
        ASSERT_TRUE(small) << c.name << ": " << Message(error);
        EXPECT_EQ(gdk_pixbuf_get_width(small.get()), 256) << c.name;
        EXPECT_LE(gdk_pixbuf_get_height(small.get()), 256) << c.name;
    }
}

// The plug-in decides a file's kind by its name, the loader by how its bytes
// begin: a Markdown file with raw HTML in it is Markdown to both.
TEST_F(PixbufLoader, GivesThePluginsPictureOfTheSameFile) {
    const struct {
        const char* file;
        const char* bytes;
    } cases[] = {
        {"readme.md", "<p align=\"center\"><b>Project</b></p>\n\n# Read me\n\n<table><tr><td>cell</td></tr></table>\n\n"
                      "A <a href=\"x\">link</a> and *emphasis*.\n"},
        {"page.html", "<!-- saved -->\n<html><body><h1>Page</h1><p>Text <i>here</i>.</p></body></html>"},
    };
    for (const auto& c : cases) {
        // The first document opens with a paragraph tag and still has to be taken as Markdown; the
        // second has a comment before its html tag. Both are places where deciding by name and
        // deciding by content could part.
        const std::string path = folder_.Write(c.file, c.bytes);
        const std::string rendered = (folder_ / "rendered.png").string();
        // The command runs as a process of its own and leaves a PNG, which is lossless, so its
        // pixels can be held against the loader's byte for byte.
        const testing::ProgramRun run = testing::RunProgram(testing::BuiltCommandPath(), {"render", path, "-o", rendered});
        ASSERT_EQ(run.exit_code, 0) << c.file << ": " << run.output;
        const Pixbuf plugin(gdk_pixbuf_new_from_file(rendered.c_str(), nullptr));
        Error error;
        const Pixbuf loaded(gdk_pixbuf_new_from_file(path.c_str(), error.put()));
        ASSERT_TRUE(plugin && loaded) << c.file << ": " << Message(error);
        // The flat rows carry no dimensions, so the height is compared apart. Equal heights and
        // equal bytes together leave no room for rows of another length.
        EXPECT_EQ(gdk_pixbuf_get_height(loaded.get()), gdk_pixbuf_get_height(plugin.get())) << c.file;
        EXPECT_TRUE(PixelRows(loaded.get()) == PixelRows(plugin.get())) << c.file;
    }
}

TEST_F(PixbufLoader, SmallChunksGiveTheSamePixelsAsTheFileCalls) {
    const std::string path = folder_.Write("notes.md", kMarkdown);
    Error error;
    const Pixbuf whole(gdk_pixbuf_new_from_file(path.c_str(), error.put()));
    ASSERT_TRUE(whole) << Message(error);
    const Pixbuf sized(gdk_pixbuf_new_from_file_at_size(path.c_str(), 300, 300, error.put()));
    ASSERT_TRUE(sized) << Message(error);

    // Pieces of 7 bytes cut the title, the emphasis and the link in two, which must not show in
    // the picture.
    const IncrementalLoad full = LoadIncrementally(kMarkdown, 7);
    ASSERT_TRUE(full.pixbuf) << Message(full.error);
    EXPECT_EQ(PixelRows(full.pixbuf.get()), PixelRows(whole.get()));
    EXPECT_EQ(full.seen.size_prepared, 1);
    EXPECT_EQ(full.seen.area_prepared, 1);
    EXPECT_GE(full.seen.area_updated, 1);
    EXPECT_EQ(full.seen.updated_pixels, gdk_pixbuf_get_width(whole.get()) * gdk_pixbuf_get_height(whole.get()));
    // The size offered is the whole page's.
    EXPECT_EQ(full.seen.offered_width, gdk_pixbuf_get_width(whole.get()));
    EXPECT_EQ(full.seen.offered_height, gdk_pixbuf_get_height(whole.get()));

    // gdk_pixbuf_loader_set_size takes the size as it stands and keeps no proportions. The
    // finished size of the file call is therefore passed, since 300 x 300 would ask for a
    // different picture.
    const IncrementalLoad scaled = LoadIncrementally(kMarkdown, 5, gdk_pixbuf_get_width(sized.get()),
                                                     gdk_pixbuf_get_height(sized.get()));
    ASSERT_TRUE(scaled.pixbuf) << Message(scaled.error);
    EXPECT_EQ(PixelRows(scaled.pixbuf.get()), PixelRows(sized.get()));
    EXPECT_GE(scaled.seen.area_updated, 1);
}

TEST_F(PixbufLoader, SizesKeepThePageInShape) {
    const std::string path = folder_.Write("banded.html", kBandedPage);
    const struct {
        const char* name;
        int width, height;
        // When true, gdk-pixbuf works out a size in the page's proportions that fits the box; when
        // false, the box goes through as it is. A side of -1 sets no bound.
        bool preserve;
        // With proportions kept, 256 rows of a page of 800 x 3600 leave 800 * 256 / 3600 = 56.9
        // columns, rounded to 57; a width of 400 is half size, so 1800 rows.
        int expected_width, expected_height;
        // Follows from the scale by width: 256 columns are 0.32 of 800, so 256 rows show the first
        // 800 rows of the page, and 1600 x 1600 at a scale of 2 shows 800 as well. The blue band
        // begins at row 3300.
        bool shows_bottom;
    } cases[] = {
        {"a square preview shows the top", 256, 256, false, 256, 256, false},
        {"the page's own proportions show it whole", 256, 256, true, 57, 256, true},
        {"a width alone shows it whole", 400, -1, true, 400, 1800, true},
        {"larger than the page", 1600, 1600, false, 1600, 1600, false},
    };
    for (const auto& c : cases) {
        Error error;
        const Pixbuf pixbuf(gdk_pixbuf_new_from_file_at_scale(path.c_str(), c.width, c.height, c.preserve, error.put()));
        ASSERT_TRUE(pixbuf) << c.name << ": " << Message(error);
        EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), c.expected_width) << c.name;
        EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), c.expected_height) << c.name;
        EXPECT_TRUE(HasColour(pixbuf.get(), 255, 0, 0)) << c.name;
        EXPECT_EQ(HasColour(pixbuf.get(), 0, 0, 255), c.shows_bottom) << c.name;
    }
}

TEST_F(PixbufLoader, AShortPageInATallerBoxIsFilledBelowNotStretched) {
    const std::string path = folder_.Write("short.html", "<html><body style=\"margin:0;background:#00ff00\">"
                                                "<div style=\"background:#ff0000;height:100px\"></div>"
                                                "<div style=\"height:100px\"></div></body></html>");
    Error error;
    const Pixbuf pixbuf(gdk_pixbuf_new_from_file_at_scale(path.c_str(), 400, 400, false, error.put()));
    ASSERT_TRUE(pixbuf) << Message(error);
    ASSERT_EQ(gdk_pixbuf_get_height(pixbuf.get()), 400);
    // 800 x 200 at half size: red to row 50, then the green background down
    // to the bottom.
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    // Looks at the red sample of a row's first pixel. The rows keep clear of the blended edge at
    // 50; a stretched page would have that edge at row 200 and still be red at row 60.
    for (int y : {10, 40}) EXPECT_EQ(pixels[y * stride], 255) << "row " << y;
    // Row 150 is inside the scaled page, while 399 lies below its 200 rows and shows the filling;
    // black or white in place of the background would fail there.
    for (int y : {60, 150, 399}) {
        EXPECT_EQ(pixels[y * stride], 0) << "row " << y;
        EXPECT_EQ(pixels[y * stride + 1], 255) << "row " << y;
    }
}

TEST_F(PixbufLoader, FileInfoTellsThePageSize) {
    const std::string path = folder_.Write("banded.html", kBandedPage);
    int width = 0, height = 0;
    // The format returned belongs to gdk-pixbuf and is not freed. The height is the sum of the
    // three blocks, 300 + 3000 + 300, as the body has no margin.
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), &width, &height);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(FormatName(format), "vellis");
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 3600);
}

TEST_F(PixbufLoader, OtherFilesAreLeftToOtherLoaders) {
    const std::string svg = folder_.Write("drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                                "<rect width=\"10\" height=\"10\"/></svg>");
    const std::string text = folder_.Write("notes.txt", "# Not Markdown by its name\n\nplain text\n");
    const std::string png = (std::string(VELLIS_SOURCE_FOLDER) + "/examples/sample.png");
    for (const auto& [path, expected] : {std::pair{png, "png"}, std::pair{svg, "svg"}}) {
        GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), nullptr, nullptr);
        ASSERT_NE(format, nullptr) << path;
        EXPECT_EQ(FormatName(format), expected) << path;
    }
    Error error;
    EXPECT_FALSE(Pixbuf(gdk_pixbuf_new_from_file(text.c_str(), error.put())));
    ASSERT_TRUE(error);
    // Tells a file that no loader claimed from one that this loader took and then failed to
    // render.
    EXPECT_EQ(error->code, GDK_PIXBUF_ERROR_UNKNOWN_TYPE);
}

// gdk-pixbuf's signature test, for the builds that choose loaders by their
// patterns rather than by MIME type: ours are anchored at the file's start
// and claim only pages that begin as HTML.
TEST_F(PixbufLoader, SignaturesClaimOnlyHtml) {
    GSList* formats = gdk_pixbuf_get_formats();
    GdkPixbufModulePattern* patterns = nullptr;
    for (GSList* item = formats; item; item = item->next) {
        auto* format = static_cast<GdkPixbufFormat*>(item->data);
        // These fields can be read because GDK_PIXBUF_ENABLE_BACKEND is defined around the
        // include; without it the format is an incomplete type.
        if (std::strcmp(format->name, "vellis") == 0) patterns = format->signature;
    }
    g_slist_free(formats);
    ASSERT_NE(patterns, nullptr);
    // Tells whether some pattern matches the start of head. A null prefix ends the array, and a
    // null mask asks for an exact match of the whole prefix. The relevance a pattern carries is
    // left aside.
    auto claims = [&](const std::string& head) {
        for (GdkPixbufModulePattern* p = patterns; p->prefix; ++p) {
            // A mask that starts with an asterisk lets gdk-pixbuf find the prefix further into the
            // file, which could claim a text that merely mentions a tag.
            EXPECT_NE(p->mask ? p->mask[0] : ' ', '*') << p->prefix << " is not anchored";
            const std::size_t length = std::strlen(p->prefix);
            if (head.size() < length) continue;
            bool matched = true;
            for (std::size_t i = 0; i < length && matched; ++i) {
                const char m = p->mask ? p->mask[i] : ' ';
                // A blank asks for the same byte, an exclamation mark for another, z for zero and
                // n for nonzero. Other mask letters, such as x, leave matched as it is and so
                // accept the byte whatever it holds.
                if (m == ' ') matched = head[i] == p->prefix[i];
                if (m == '!') matched = head[i] != p->prefix[i];
                if (m == 'z') matched = head[i] == 0;
                if (m == 'n') matched = head[i] != 0;
            }
            if (matched) return true;
        }
        return false;
    };
    EXPECT_TRUE(claims("<!DOCTYPE html><html>"));
    EXPECT_TRUE(claims("<html><body>"));
    // The length is given because the bytes hold zeros: 8 of signature, 4 of chunk length and 4 of
    // chunk name make 16.
    EXPECT_FALSE(claims(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    EXPECT_FALSE(claims("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\">"));
    EXPECT_FALSE(claims("<svg xmlns=\"http://www.w3.org/2000/svg\">"));
    EXPECT_FALSE(claims("Plain text, nothing more.\n"));
    EXPECT_FALSE(claims("# A Markdown title\n"));
}

TEST_F(PixbufLoader, BrokenAndHostileDocumentsFailWithAMessage) {
    const struct {
        const char* name;
        std::string bytes;
        int width, height;  // the size a viewer sets; 0: none
        GdkPixbufError code;
        // Compared with the start of the error's text, so more may follow. In the tall page
        // 2000000016 is the div's height plus the default body margins of 8 pixels above and
        // below.
        const char* message;
    } cases[] = {
        {"a page too tall for any picture", "<html><body><div style=\"height:2000000000px\">x</div></body></html>", 0,
         0, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "page too large: 800 x 2000000016 pixels"},
        {"a viewer that wants no picture", kMarkdown, -1, -1, GDK_PIXBUF_ERROR_FAILED, "cancelled by the host"},
    };
    for (const auto& c : cases) {
        Loader loader(gdk_pixbuf_loader_new_with_type("vellis", nullptr));
        ASSERT_TRUE(loader);
        // A nonzero width switches the handler on, and the handler sets 0 x 0 itself: the row's -1
        // is just the switch.
        if (c.width != 0) {
            g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* l, int, int, gpointer) {
                                 gdk_pixbuf_loader_set_size(l, 0, 0);
                             }),
                             nullptr);
        }
        Error error;
        ASSERT_TRUE(gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(c.bytes.data()),
                                            c.bytes.size(), error.put()))
            << c.name;
        EXPECT_FALSE(gdk_pixbuf_loader_close(loader.get(), error.put())) << c.name;
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->domain, GDK_PIXBUF_ERROR) << c.name;
        EXPECT_EQ(error->code, c.code) << c.name;
        EXPECT_EQ(std::string(error->message).rfind(c.message, 0), 0u) << c.name << ": " << error->message;
        EXPECT_EQ(gdk_pixbuf_loader_get_pixbuf(loader.get()), nullptr) << c.name;
    }
}

// More than the engine reads of a document: refused as it arrives, and the
// end of the load that gdk-pixbuf then makes renders nothing.
TEST_F(PixbufLoader, ADocumentTooLargeIsRefusedAsItArrives) {
    Loader loader(gdk_pixbuf_loader_new_with_type("vellis", nullptr));
    ASSERT_TRUE(loader);
    LoaderSignals seen;
    Watch(loader.get(), seen);
    const std::string megabyte(std::size_t{1} << 20, '\n');
    Error error;
    int written = 0;
    // The bound of 300 ends the loop if nothing is refused; a refused write ends it without being
    // counted.
    while (written < 300 && gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(megabyte.data()),
                                                    megabyte.size(), error.put())) {
        ++written;
    }
    // 256 writes of 2 to the power 20 bytes come to the limit exactly and pass, and the next one
    // goes over it: the limit itself is allowed.
    EXPECT_EQ(written, 256);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, GDK_PIXBUF_ERROR);
    EXPECT_STREQ(error->message, "cannot read a document of more than 256 MB");
    gdk_pixbuf_loader_close(loader.get(), nullptr);
    EXPECT_EQ(seen.area_prepared, 0);
    EXPECT_EQ(seen.size_prepared, 0);
}

TEST_F(PixbufLoader, OddBytesStillGiveAPageOrAnError) {
    std::string binary;
    // 7919 is odd, so 256 steps in a row go through the 256 byte values once each, zero included;
    // the largest product stays well inside int.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    std::string nested;
    for (int i = 0; i < 3000; ++i) nested += "<div>";
    const std::string self = (folder_ / "self.html").string();
    // The page names its own path, once plain and once as a file address, and is then written
    // there, so both images lead to an existing file that holds this same page.
    const std::string self_page = "<html><body><p>me:</p><img src=\"" + self + "\"><img src=\"file://" + self + "\"></body></html>";
    folder_.Write("self.html", self_page);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bytes of no text", binary},
        {"a page cut short in a tag", "<html><body><p>text <a href=\"x"},
        {"elements nested 3000 deep", "<html><body>" + nested + "deep"},
        {"a page that shows itself as an image", self_page},
        {"missing images and style sheets", "<html><head><link rel=stylesheet href=\"missing.css\">"
                                            "<link rel=stylesheet href=\"/no/such/sheet.css\"></head><body>"
                                            "<img src=\"missing.png\"><img src=\"/no/such/picture.png\">"
                                            "<p>text</p></body></html>"},
    };
    for (const auto& c : cases) {
        const IncrementalLoad load = LoadIncrementally(c.bytes, 1000);
        // Either outcome passes: no picture but an error that has some text, or a page announced
        // once.
        if (!load.pixbuf) {
            ASSERT_TRUE(load.error) << c.name;
            EXPECT_NE(std::string(load.error->message), "") << c.name;
            continue;
        }
        EXPECT_GE(gdk_pixbuf_get_width(load.pixbuf.get()), 800) << c.name;
        EXPECT_EQ(load.seen.area_prepared, 1) << c.name;
    }
}

TEST_F(PixbufLoader, ThreadsLoadingAtOnceGetTheirOwnPages) {
    const std::vector<std::string> documents = {
        kMarkdown, kBandedPage, "<html><body><h1>Third</h1><p style=\"font-size:31px\">big text</p></body></html>",
        "## Fourth\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n```\ncode\n```\n"};
    const int sizes[] = {0, 200, 333, 0};
    std::vector<std::vector<guchar>> expected;
    // The expected pixels are made on this thread before the others start; after that they are
    // only read.
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const IncrementalLoad load = LoadIncrementally(documents[i], 512, sizes[i], sizes[i]);
        ASSERT_TRUE(load.pixbuf) << i << ": " << Message(load.error);
        expected.push_back(PixelRows(load.pixbuf.get()));
    }
    constexpr int kThreads = 6;
    constexpr int kRounds = 4;
    // One int for each thread, written by that thread alone, so no lock is needed; a
    // std::vector<bool> would pack neighbours into shared bytes.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // The threads start at documents 0, 1, 2, 3, 0, 1 and move on by one a round, so
                // the same document and different ones can be in work at once, and four rounds
                // take a thread through all four.
                const std::size_t i = static_cast<std::size_t>(t + round) % documents.size();
                const IncrementalLoad load = LoadIncrementally(documents[i], 97, sizes[i], sizes[i]);
                // Differences are counted here and asserted after the join, on the test's own
                // thread.
                if (!load.pixbuf || PixelRows(load.pixbuf.get()) != expected[i]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// A viewer that sets a locale writing decimals with a comma gets the page it
// gets under "C".
TEST_F(PixbufLoader, ADecimalCommaLocaleGivesTheSamePage) {
    // The lengths are fractions: a reader that follows the locale would stop at the point, take
    // 0.5 as 0, and so move the text and change the height.
    const std::string page = "<html><body style=\"margin:0.5em\"><p style=\"font-size:0.9em;padding:0.75em;"
                             "border:0.5em solid #369\">Text at nine tenths of an em.</p></body></html>";
    IncrementalLoad classic;
    {
        const testing::ProcessLocale locale("C");
        classic = LoadIncrementally(page, 4096);
    }
    ASSERT_TRUE(classic.pixbuf) << Message(classic.error);

    const testing::ProcessLocale comma(testing::kDecimalCommaLocale);
    if (!comma.set()) {
        GTEST_SKIP() << "the locale " << testing::kDecimalCommaLocale << " is not installed (tools/setup.sh makes it)";
    }
    const IncrementalLoad under_comma = LoadIncrementally(page, 4096);
    ASSERT_TRUE(under_comma.pixbuf) << Message(under_comma.error);
    EXPECT_EQ(gdk_pixbuf_get_height(under_comma.pixbuf.get()), gdk_pixbuf_get_height(classic.pixbuf.get()));
    EXPECT_TRUE(PixelRows(under_comma.pixbuf.get()) == PixelRows(classic.pixbuf.get()));
}

// A copy of the loader with a settings file beside it, listed in a cache of
// its own (see the build): this process runs itself with that cache.
TEST(PixbufLoaderSettings, AreReadFromTheFileBesideTheLoader) {
    const char* cache = VELLIS_SETTINGS_LOADER_CACHE;
    // The variable marks the second process: it makes the checks and returns, so it does not start
    // a third.
    if (const char* child = std::getenv("VELLIS_PIXBUF_SETTINGS_CHILD"); child != nullptr) {
        testing::TempFolder folder;
        testing::WriteFile(folder / "page.md", kMarkdown);
        Error error;
        const Pixbuf pixbuf(gdk_pixbuf_new_from_file((folder / "page.md").c_str(), error.put()));
        ASSERT_TRUE(pixbuf) << Message(error);
        EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), 480);
        testing::WriteFile(folder / "page.html", "<html><body>x</body></html>");
        EXPECT_FALSE(Pixbuf(gdk_pixbuf_new_from_file((folder / "page.html").c_str(), nullptr)))
            << "the HTML list is empty: no HTML type is claimed";
        return;
    }
    // gdk-pixbuf reads its loader cache once in a process, so another cache needs a fresh one.
    // /proc/self/exe leads to this test program, and the filter keeps the child to this suite.
    const testing::ProgramRun run = testing::RunProgram(
        std::filesystem::read_symlink("/proc/self/exe").string(), {"--gtest_filter=PixbufLoaderSettings.*"},
        {{"GDK_PIXBUF_MODULE_FILE", cache}, {"VELLIS_PIXBUF_SETTINGS_CHILD", "1"}});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // A filter that matches nothing can also exit with 0, so the output has to name one passed
    // test.
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vellis
