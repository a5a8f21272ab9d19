// `vellis thumbnail` as a file manager runs it: the picture's size, its
// thumbnail metadata, that it shows the page's top, and its refusals.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/gobject_owner.h"
#include "tests/support/plugin_location.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using Pixbuf = GObjectOwner<GdkPixbuf>;

// A long page with a red band at its top and a blue one at its bottom.
constexpr const char* kBandedPage =
    "<html><body style=\"margin:0\"><div style=\"background:#ff0000;height:200px\"></div>"
    "<div style=\"height:3000px\"></div><div style=\"background:#0000ff;height:200px\"></div></body></html>";

// Puts the subcommand before the arguments. They travel as a list, so a path with a space, such as
// that of two words.md, needs no quoting.
testing::ProgramRun Thumbnail(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"thumbnail"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return testing::RunProgram(testing::BuiltCommandPath(), all);
}

// Pixels near the colour anywhere in the picture.
bool HasColour(GdkPixbuf* pixbuf, int red, int green, int blue) {
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    // Three channels, or four with alpha. The step from pixel to pixel depends on it, and alpha
    // itself is not compared.
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
        // Rows may be padded at their end, so the row stride gives the start of a row, not width
        // times channels.
        const guchar* row = pixels + static_cast<std::size_t>(y) * gdk_pixbuf_get_rowstride(pixbuf);
        for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
            const guchar* p = row + x * channels;
            // The tolerance of 40 in each channel allows for blending when the page is scaled
            // down: 220, 30, 30 still passes for pure red. White does not, as its green is 255
            // away.
            if (std::abs(p[0] - red) < 40 && std::abs(p[1] - green) < 40 && std::abs(p[2] - blue) < 40) return true;
        }
    }
    return false;
}

class ThumbnailCommand : public ::testing::Test {
protected:
    // An unreadable file gives an empty owner, which the tests assert on before they use the
    // picture. The null argument drops the reason for the failure.
    Pixbuf Read(const std::string& path) { return Pixbuf(gdk_pixbuf_new_from_file(path.c_str(), nullptr)); }
    testing::TempFolder folder_;
};

TEST_F(ThumbnailCommand, ScalesThePageTopToTheSizeOnItsLongerSide) {
    // 200 paragraphs make the page much taller than it is wide, so a square result shows that its
    // lower part was left out.
    std::string long_markdown = "# Notes\n\n";
    for (int i = 0; i < 200; ++i) long_markdown += "A line of the notes, number " + std::to_string(i) + ".\n\n";
    const std::string tall = folder_.Write("notes.md", long_markdown);
    const std::string short_page = folder_.Write("short.html", "<html><body><p>One line.</p></body></html>");
    const struct {
        const char* name;
        const std::string& input;
        int size;
        bool square;
    } cases[] = {
        {"normal", tall, 128, true},     {"large", tall, 256, true},       {"x-large", tall, 512, true},
        {"xx-large", tall, 1024, true},  {"any size", tall, 300, true},    {"a short page", short_page, 256, false},
    };
    for (const auto& c : cases) {
        // Two rows have size 256 and share an output name. That works because each picture is read
        // before the next run overwrites it.
        const std::string output = (folder_ / ("thumbnail-" + std::to_string(c.size) + ".png")).string();
        const testing::ProgramRun run = Thumbnail({c.input, output, std::to_string(c.size)});
        ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.output;
        const Pixbuf thumbnail = Read(output);
        ASSERT_TRUE(thumbnail) << c.name;
        EXPECT_EQ(gdk_pixbuf_get_width(thumbnail.get()), c.size) << c.name;
        if (c.square) {
            EXPECT_EQ(gdk_pixbuf_get_height(thumbnail.get()), c.size) << c.name;
        } else {
            // One line of text is far wider than it is tall, so the width takes the size and the
            // height follows from the page, here below 128 pixels, without being filled up to a
            // square.
            EXPECT_LT(gdk_pixbuf_get_height(thumbnail.get()), c.size / 2) << c.name;
        }
    }
}

TEST_F(ThumbnailCommand, CarriesTheInputsUriAndTime) {
    const std::string input = folder_.Write("two words.md", "# Title\n");
    const std::string output = (folder_ / "thumb.png").string();
    ASSERT_EQ(Thumbnail({input, output, "128"}).exit_code, 0);
    const Pixbuf thumbnail = Read(output);
    ASSERT_TRUE(thumbnail);
    struct stat status{};
    ASSERT_EQ(stat(input.c_str(), &status), 0);
    // GdkPixbuf offers the text entries of a PNG as options under this prefix. The strings belong
    // to the pixbuf, so it has to outlive their use below.
    const char* uri = gdk_pixbuf_get_option(thumbnail.get(), "tEXt::Thumb::URI");
    const char* mtime = gdk_pixbuf_get_option(thumbnail.get(), "tEXt::Thumb::MTime");
    ASSERT_NE(uri, nullptr);
    ASSERT_NE(mtime, nullptr);
    EXPECT_EQ(std::string(uri), "file://" + input.substr(0, input.find("two words")) + "two%20words.md");
    // Whole seconds as decimal digits; any fraction of the file's time is left out.
    EXPECT_EQ(std::string(mtime), std::to_string(static_cast<long long>(status.st_mtime)));
}

// The page is 3400 pixels tall and its blue band starts at 3200. At a width of 400 a square
// picture reaches down only 400 pixels. Finding red matters as much as missing blue, since an
// empty picture would have no blue either.
TEST_F(ThumbnailCommand, ShowsOnlyThePagesTop) {
    const std::string input = folder_.Write("banded.html", kBandedPage);
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--width", "400"}}) {
        const std::string output = (folder_ / "banded.png").string();
        std::vector<std::string> arguments{input, output, "256"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ASSERT_EQ(Thumbnail(arguments).exit_code, 0);
        const Pixbuf thumbnail = Read(output);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(gdk_pixbuf_get_height(thumbnail.get()), 256);
        EXPECT_TRUE(HasColour(thumbnail.get(), 255, 0, 0));
        EXPECT_FALSE(HasColour(thumbnail.get(), 0, 0, 255));
    }
}

// The exit codes tell the causes apart: 2 for wrong arguments, 4 for an input that cannot be read,
// 5 for a file of another kind and 9 for an output that cannot be written. The message is searched
// for as a part of the output, so a row may give just its telling words.
TEST_F(ThumbnailCommand, RefusalsSayWhy) {
    const std::string input = folder_.Write("doc.md", "# x\n");
    const std::string output = (folder_ / "out.png").string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exit_code;
        const char* message;
    } cases[] = {
        {"no size", {input, output}, 2, "thumbnail needs INPUT OUTPUT.png SIZE"},
        {"size 0", {input, output, "0"}, 2, "thumbnail SIZE must be a number of pixels from 1 to 4096, not '0'"},
        {"size with a unit", {input, output, "128px"}, 2, "not '128px'"},
        {"size too large", {input, output, "5000"}, 2, "not '5000'"},
        {"standard input", {"-", output, "128"}, 2, "thumbnail needs a file"},
        {"an option of render only", {input, output, "128", "--quality", "50"}, 2, "does not apply to thumbnail"},
        {"missing input", {(folder_ / "absent.md").string(), output, "128"}, 4, "cannot read"},
        {"a name of no document", {folder_.Write("notes.txt", "x"), output, "128"}, 5, "not a Markdown or HTML document"},
        {"an output folder that is not there", {input, (folder_ / "no" / "out.png").string(), "128"}, 9,
         "cannot write"},
    };
    for (const auto& c : cases) {
        const testing::ProgramRun run = Thumbnail(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
    }
}

}  // namespace
}  // namespace vellis
