// The `vellis` program as a user runs it in a shell: pictures read back by
// libpng and by an independent reader (Python's imaging library), pipes,
// run options, the settings file that `config` edits, and what only a POSIX
// system can set up (a file its reader may not open).
#include <png.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/native/encoded_text.h"
#include "tests/support/plugin_location.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"
#include "tests/support/repeated_text.h"

namespace vellis {
namespace {

using testing::Repeated;

namespace fs = std::filesystem;
using CommandRun = testing::ProgramRun;

// Makes one shell word of any text. Inside single quotes the shell leaves everything alone but the
// quote itself, so that one closes the quotes, adds an escaped quote and opens them again: it's
// becomes 'it'\''s'. Empty text becomes '', which still counts as an argument.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `arguments` as typed after `vellis` in a shell; output and error together.
CommandRun Vellis(const std::string& arguments) {
    // The arguments reach the shell unquoted, so tests can use redirections, '' and command
    // substitution in them. In return, a path that holds spaces or shell characters has to go
    // through Quoted first.
    return testing::RunShellCommand(Quoted(testing::BuiltCommandPath()) + " " + arguments + " 2>&1");
}

// A PNG's size and its pixels as RGB rows, top first; empty when unreadable.
struct PngPicture {
    // Both stay 0 when the file could not be read, so a check of the size also notices a missing
    // or broken picture.
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // Three bytes a pixel with no padding between rows: in a picture 800 wide, x 2 and y 1 start
    // at byte 3 * 802 = 2406. Nothing checks the range, so callers make sure that the picture is
    // not empty.
    const uint8_t* At(uint32_t x, uint32_t y) const { return rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x); }
};

PngPicture ReadPng(const std::string& path) {
    PngPicture picture;
    // libpng requires the structure to be zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // The format has to be chosen between the two reading calls and before the buffer is sized,
    // because PNG_IMAGE_SIZE depends on it. RGB makes the result three bytes a pixel whatever the
    // file stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without gaps, top row first, which is the layout that
    // At counts on.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        picture = {image.width, image.height, std::move(rgb)};
    }
    png_image_free(&image);
    return picture;
}

// What Python's imaging library reads in a picture file: "FORMAT WIDTH HEIGHT".
std::string ReadByPil(const std::string& path) {
    // Image.open reads little more than the header, so load() is needed to decode the pixels and
    // find damage in them. Python's errors join the output and appear in the failed comparison.
    const CommandRun run = testing::RunShellCommand(
        "/usr/bin/python3 -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); "
        "print(i.format, i.size[0], i.size[1])' " + Quoted(path) + " 2>&1");
    return run.output;
}

// Whether Python's imaging library reads the same pixels in both files.
bool SamePixelsByPil(const std::string& a, const std::string& b) {
    // Converting to RGB first makes files with different pixel layouts comparable. The bytes carry
    // no dimensions; the test that calls this compares those through ReadByPil beforehand. An
    // error message is not True, so it counts as a difference.
    const CommandRun run = testing::RunShellCommand(
        "/usr/bin/python3 -c 'import sys; from PIL import Image; "
        "o = [Image.open(p).convert(\"RGB\").tobytes() for p in sys.argv[1:]]; print(o[0] == o[1])' " +
        Quoted(a) + " " + Quoted(b) + " 2>&1");
    return run.output == "True\n";
}

class VellisCommand : public ::testing::Test {
protected:
    // Writes the file and returns its full path, ready to be put into a command line. Writing the
    // same name again replaces the content.
    std::string File(const std::string& name, const std::string& bytes) {
        testing::WriteFile(folder_ / name, bytes);
        return Path(name);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // A copy of the module in the test's folder, with its own settings file.
    std::string CopiedModule() {
        // The settings file lies beside the module under its name plus .ini, so a copy keeps a
        // test's settings away from those of the built module. Call it once in a test: copy_file
        // throws when the target already exists.
        const std::string module = Path("vellis.so");
        fs::copy_file(host::ProgramFolder() + "vellis.so", module);
        return module;
    }
    // GoogleTest builds a new fixture for each test, so no test sees the files of another.
    testing::TempFolder folder_;
};

// The info command must state the very size that render produces. The height depends on the fonts,
// so it is taken from the picture and only has to exceed 20 pixels; the width is the default of
// 800.
TEST_F(VellisCommand, RendersMarkdownToPngOfTheMeasuredSize) {
    const std::string input = File("doc.md", "# Title\n\nA paragraph.\n");
    const std::string output = Path("doc.png");
    const CommandRun render = Vellis("render " + input + " -o " + output);
    ASSERT_EQ(render.exit_code, 0) << render.output;
    const CommandRun info = Vellis("info " + input);
    ASSERT_EQ(info.exit_code, 0) << info.output;
    const PngPicture picture = ReadPng(output);
    EXPECT_EQ(picture.width, 800u);
    EXPECT_GT(picture.height, 20u);
    EXPECT_NE(info.output.find(std::to_string(picture.width) + " x " + std::to_string(picture.height)),
              std::string::npos)
        << info.output;
}

TEST_F(VellisCommand, WithoutAnOutputThePictureLandsInTheCurrentFolder) {
    const std::string input = File("notes.md", "# Notes\n");
    // The input lies in the parent of this folder, so a picture found here shows that the current
    // folder decides, not the input's.
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    const std::string in_elsewhere = "cd " + Quoted(elsewhere.string()) + " && ";
    const CommandRun png = testing::RunShellCommand(in_elsewhere + Quoted(testing::BuiltCommandPath()) + " render " +
                                                    Quoted(input) + " 2>&1");
    EXPECT_EQ(png.exit_code, 0) << png.output;
    EXPECT_EQ(png.output, "notes.png: 800 x " + std::to_string(ReadPng((elsewhere / "notes.png").string()).height) +
                              " pixels\n");
    const CommandRun jpeg = testing::RunShellCommand(in_elsewhere + Quoted(testing::BuiltCommandPath()) +
                                                     " render -f jpeg " + Quoted(input) + " 2>&1");
    EXPECT_EQ(jpeg.exit_code, 0) << jpeg.output;
    // The first nine characters hold the format and the width; the height after them is left open.
    // The name also shows that the jpeg format gets the ending .jpg.
    EXPECT_EQ(ReadByPil((elsewhere / "notes.jpg").string()).substr(0, 9), "JPEG 800 ") << jpeg.output;
}

// Every format as a reader that is not ours sees it.
TEST_F(VellisCommand, AnIndependentReaderReadsEveryFormat) {
    const std::string input = File("doc.md", "# Title\n\nA paragraph with *emphasis*.\n");
    const std::string png = Path("doc.png");
    ASSERT_EQ(Vellis("render " + input + " -o " + png).exit_code, 0);
    // Built in the form that ReadByPil prints, line break included, so that a format name in front
    // completes the expected text.
    const std::string size = std::to_string(ReadPng(png).width) + " " + std::to_string(ReadPng(png).height) + "\n";
    // The ending chooses the format in either letter case, and -f decides where the ending says
    // nothing. The lossy rows expect different pixels: equal ones would mean that the quality had
    // no effect.
    const struct {
        const char* file;
        const char* options;
        std::string read_as;
        bool same_pixels;
    } cases[] = {
        {"doc.bmp", "", "BMP " + size, true},
        {"doc.jpg", "", "JPEG " + size, false},
        {"doc.JPEG", "--quality 40", "JPEG " + size, false},
        {"doc.webp", "", "WEBP " + size, true},  // lossless
        {"lossy.webp", "--quality 80", "WEBP " + size, false},
        {"named.picture", "-f webp", "WEBP " + size, true},
    };
    for (const auto& c : cases) {
        const CommandRun run = Vellis("render " + input + " " + c.options + " -o " + Path(c.file));
        ASSERT_EQ(run.exit_code, 0) << c.file << ": " << run.output;
        EXPECT_EQ(ReadByPil(Path(c.file)), c.read_as) << c.file;
        EXPECT_EQ(SamePixelsByPil(png, Path(c.file)), c.same_pixels) << c.file;
    }
    // A lower quality gives a smaller file.
    ASSERT_EQ(Vellis("render " + input + " --quality 95 -o " + Path("fine.jpg")).exit_code, 0);
    // Compares quality 40, written by the loop above, with 95. Both come from the same input.
    EXPECT_LT(fs::file_size(Path("doc.JPEG")), fs::file_size(Path("fine.jpg")));
}

TEST_F(VellisCommand, StandardInputAndStandardOutput) {
    // Inline HTML in the first bytes: memory input alone would be taken for HTML.
    const std::string markdown = "# Links\n\nSee <a href=\"x.html\">x</a> and **this**.\n\n* one\n* two\n";
    const std::string input = File("doc.md", markdown);
    const std::string from_file = Path("file.png");
    ASSERT_EQ(Vellis("render " + input + " -o " + from_file).exit_code, 0);

    // Standard error stays out of the redirection, since its text would damage the picture. The
    // exit code is that of the last command in the pipe, which is vellis.
    const CommandRun piped = testing::RunShellCommand("cat " + Quoted(input) + " | " +
                                                      Quoted(testing::BuiltCommandPath()) +
                                                      " render - --as markdown -o - > " + Quoted(Path("piped.png")));
    ASSERT_EQ(piped.exit_code, 0) << piped.output;
    EXPECT_EQ(testing::ReadFile(Path("piped.png")), testing::ReadFile(from_file));
    const std::string sniffed = Path("sniffed.png");
    ASSERT_EQ(Vellis("render - -o " + sniffed + " < " + Quoted(input)).exit_code, 0);
    // The counterpart of the run before: without --as the same bytes are taken for HTML, the
    // headings and lists are lost, and the height differs.
    EXPECT_NE(ReadPng(sniffed).height, ReadPng(from_file).height);

    // The summary goes to standard error when the picture goes to standard output.
    const CommandRun bmp = testing::RunShellCommand(Quoted(testing::BuiltCommandPath()) + " render " + Quoted(input) +
                                                    " -f bmp -o - 2>" + Quoted(Path("summary.txt")));
    ASSERT_EQ(bmp.exit_code, 0);
    EXPECT_EQ(bmp.output.substr(0, 2), "BM");
    EXPECT_EQ(testing::ReadFile(Path("summary.txt")).rfind("standard output: 800 x ", 0), 0u);

    // Memory input from a named file, and from an offset.
    const std::string memory = Path("memory.png");
    ASSERT_EQ(Vellis("render --memory --as markdown " + input + " -o " + memory).exit_code, 0);
    EXPECT_EQ(testing::ReadFile(memory), testing::ReadFile(from_file));
    // The four letters of skip stand before the document, and --offset 4 has to pass over exactly
    // these to give the same picture again.
    const std::string skipped = File("skipped.md", "skip" + markdown);
    ASSERT_EQ(Vellis("render --memory --as markdown --offset 4 " + skipped + " -o " + memory).exit_code, 0);
    EXPECT_EQ(testing::ReadFile(memory), testing::ReadFile(from_file));
}

// Relative references of standard input resolve in the current folder, or
// in the folder that --base names.
TEST_F(VellisCommand, StandardInputFindsItsStyleSheets) {
    File("green.css", "body { background: #00ff00; }\n");
    // The page enters through a redirection, so the program never learns its path. The relative
    // style sheet can therefore be found only through the current folder or --base.
    const std::string page = File("page.html", "<html><head><link rel=\"stylesheet\" href=\"green.css\"></head>"
                                               "<body><p>x</p></body></html>");
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    const struct {
        const char* name;
        std::string folder;
        std::string options;
        bool green;
    } cases[] = {
        {"in the page's folder", folder_.path().string(), "", true},
        {"elsewhere", elsewhere.string(), "", false},
        {"elsewhere with --base", elsewhere.string(), "--base " + Quoted(folder_.path().string()), true},
    };
    for (const auto& c : cases) {
        const std::string output = Path("out.png");
        const CommandRun run = testing::RunShellCommand("cd " + Quoted(c.folder) + " && " +
                                                        Quoted(testing::BuiltCommandPath()) + " render - " + c.options +
                                                        " -o " + Quoted(output) + " < " + Quoted(page) + " 2>&1");
        ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.output;
        const PngPicture picture = ReadPng(output);
        ASSERT_GT(picture.height, 0u) << c.name;
        // The bottom right pixel lies away from the text and shows the page's background. The
        // height check before it matters: in an empty picture, height minus one would wrap around
        // to a huge row.
        const uint8_t* corner = picture.At(picture.width - 1, picture.height - 1);
        EXPECT_EQ(corner[0] == 0 && corner[1] == 255 && corner[2] == 0, c.green) << c.name;
    }
}

TEST_F(VellisCommand, RunOptionsLeaveTheSettingsFileAlone) {
    const std::string module = CopiedModule();
    // Windows line ends, a comment and no final section make any rewriting visible: a program that
    // parsed and saved this text would hardly give back the same bytes.
    const std::string settings = "[vellis]\r\ninitial_width=640\r\n; kept as it is\r\nscale=1\r\n";
    testing::WriteFile(module + ".ini", settings);
    fs::copy_file(VELLIS_SOURCE_DIR "/examples/dark.css", Path("dark.css"));
    const std::string input = File("doc.md", "# Title\n\nA paragraph.\n");
    const std::string output = Path("wide.png");
    // Runs in the test's folder so that the bare names in the command resolve there, while
    // --plugin points to the copy whose settings file is watched.
    const std::string in_folder = "cd " + Quoted(folder_.path().string()) + " && " +
                                  Quoted(testing::BuiltCommandPath()) + " --plugin " + Quoted(module);

    // The style sheet's name is the current folder's.
    const CommandRun run = testing::RunShellCommand(in_folder + " render doc.md --width 1200 --scale 2 "
                                                                "--stylesheet dark.css -o wide.png 2>&1");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const PngPicture dark = ReadPng(output);
    // The width of 1200 times the scale of 2. The settings file's 640 and 1 must both give way.
    EXPECT_EQ(dark.width, 2400u);
    const uint8_t* corner = dark.At(dark.width - 1, dark.height - 1);
    // The three channels together stay below 192, an average of 64, which any light background
    // exceeds.
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 64) << "not dark";
    EXPECT_EQ(testing::ReadFile(module + ".ini"), settings);

    // The next run has the settings file's values again.
    ASSERT_EQ(Vellis("--plugin " + module + " render " + input + " -o " + output).exit_code, 0);
    const PngPicture plain = ReadPng(output);
    // Back to the file's 640 at scale 1, with a white corner of 3 * 255: neither the width nor the
    // style sheet of the previous run was stored.
    EXPECT_EQ(plain.width, 640u);
    const uint8_t* plain_corner = plain.At(plain.width - 1, plain.height - 1);
    EXPECT_EQ(plain_corner[0] + plain_corner[1] + plain_corner[2], 3 * 255);
    EXPECT_EQ(testing::ReadFile(module + ".ini"), settings);
}

// A file that its reader may not open; as root, the command runs as nobody.
TEST_F(VellisCommand, UnreadableInputSaysWhy) {
    // Other users may list and enter the folder. Without that, the substitute user would already
    // fail at the folder, and the test would not reach the file's own permissions.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string input = File("secret.md", "# Secret\n");
    fs::permissions(input, fs::perms::none);
    // Root may read a file whatever its permission bits say, so the command then runs under
    // another user id. An ordinary user needs no prefix, as the file denies its owner too.
    const std::string as_user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // Reading by path and reading through memory must give the same message and exit code.
    for (const char* options : {"", "--memory "}) {
        const CommandRun run = testing::RunShellCommand(as_user + Quoted(testing::BuiltCommandPath()) + " info " +
                                                        options + Quoted(input) + " 2>&1");
        EXPECT_EQ(run.exit_code, 4) << options << run.output;
        EXPECT_EQ(run.output, "vellis: cannot read '" + input + "': Permission denied\n") << options;
    }
}

// UTF-16 Markdown in either byte order, with a byte-order mark or without,
// gives the picture of its UTF-8 text, from a file and from memory.
TEST_F(VellisCommand, Utf16MarkdownRendersLikeUtf8) {
    // Mixes line feeds with carriage return pairs and has letters outside ASCII, so wrong byte
    // order or lost characters would change the picture.
    const std::string utf8 = "# " + testing::kJapanese + "\n\n" + testing::kFrench + "\r\n\r\n* one\n* two\n";
    const std::string expected = Path("utf8.png");
    ASSERT_EQ(Vellis("render " + File("utf8.md", utf8) + " -o " + expected).exit_code, 0);
    // The marks are put in front as raw bytes; the last two rows have none, so the byte order has
    // to be found from the text itself.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"little-endian with a mark", "\xFF\xFE" + testing::Encoded(utf8, "UTF-16LE")},
        {"big-endian with a mark", "\xFE\xFF" + testing::Encoded(utf8, "UTF-16BE")},
        {"little-endian", testing::Encoded(utf8, "UTF-16LE")},
        {"big-endian", testing::Encoded(utf8, "UTF-16BE")},
    };
    for (const auto& c : cases) {
        const std::string input = File("utf16.md", c.bytes);
        for (const char* options : {"", "--memory"}) {
            const std::string output = Path("utf16.png");
            const CommandRun run = Vellis(std::string("render ") + options + " " + input + " -o " + output);
            ASSERT_EQ(run.exit_code, 0) << c.name << " " << options << ": " << run.output;
            // The files are compared byte for byte, which relies on equal pages giving equal PNG
            // files.
            EXPECT_EQ(testing::ReadFile(output), testing::ReadFile(expected)) << c.name << " " << options;
        }
    }
}

// `vellis config` stores and saves as the configuration dialog's OK does, in
// the settings file beside the module it is given, and reads it back.
TEST_F(VellisCommand, ConfigEditsTheModulesSettingsFile) {
    const std::string module = CopiedModule();
    const std::string ini = module + ".ini";
    const std::string plugin = "--plugin " + module + " ";

    const CommandRun shown = Vellis(plugin + "config");
    ASSERT_EQ(shown.exit_code, 0) << shown.output;
    EXPECT_EQ(shown.output.rfind("The configuration dialog is Windows-only", 0), 0u) << shown.output;
    EXPECT_NE(shown.output.find("initial_width=800\ninitial_height=600\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("settings file: " + ini + " (not there: every setting has its default)\n"),
              std::string::npos)
        << shown.output;
    // Showing the settings must not create the file; only a change writes it.
    EXPECT_FALSE(fs::exists(ini));

    const std::string defaults_lists = "extension=*.md;*.mkd;*.mkdn;*.mdown;*.markdown\nhtml_extension=*.htm;*.html\n";
    // The rows build on each other and must keep their order, because they edit one file. The
    // sizes of 100000 from the second row are still there in the third, until --defaults resets
    // them and the typed 640 wins over the default. Keys such as scale appear once they are set,
    // and stay when they go back to their default value.
    const struct {
        const char* name;
        std::string options;
        std::string file;
    } cases[] = {
        {"width", "--width 1024", "[vellis]\ninitial_width=1024\ninitial_height=600\n" + defaults_lists},
        {"largest sizes", "--width 100000 --height=100000",
         "[vellis]\ninitial_width=100000\ninitial_height=100000\n" + defaults_lists},
        {"cleared Markdown list", "--markdown-ext '' --html-ext '*.xhtml'",
         "[vellis]\ninitial_width=100000\ninitial_height=100000\nextension=\nhtml_extension=*.xhtml\n"},
        {"defaults, then a typed width", "--defaults --width 640",
         "[vellis]\ninitial_width=640\ninitial_height=600\n" + defaults_lists},
        {"keys the dialog does not show", "--scale 1.5 --stylesheet styles/dark.css --markdown-extensions "
                                          "fenced_code,toc --preview 1",
         "[vellis]\ninitial_width=640\ninitial_height=600\n" + defaults_lists +
             "markdown_extensions=fenced_code,toc\nstylesheet=styles/dark.css\nscale=1.5\npreview=1\n"},
        {"cleared again", "--scale 1 --stylesheet '' --markdown-extensions '' --preview 0",
         "[vellis]\ninitial_width=640\ninitial_height=600\n" + defaults_lists +
             "markdown_extensions=\nstylesheet=\nscale=1\npreview=0\n"},
        {"the budgets", "--max-picture-mb 256 --max-seconds 5",
         "[vellis]\ninitial_width=640\ninitial_height=600\n" + defaults_lists +
             "markdown_extensions=\nstylesheet=\nscale=1\npreview=0\nmax_picture_mb=256\nmax_seconds=5\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Vellis(plugin + "config " + c.options);
        EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.output;
        // The whole file is compared, so an extra key, a missing one or another order fails as
        // well.
        EXPECT_EQ(testing::ReadFile(ini), c.file) << c.name;
        EXPECT_NE(run.output.find("settings file: " + ini + "\n"), std::string::npos) << c.name << ": " << run.output;
    }

    // Values that no picture can have change nothing.
    const std::string before = testing::ReadFile(ini);
    // Besides values out of range, the rows hold numbers with trailing letters, an empty value and
    // one too large for 32 bits. In the row with --html-ext the shell's printf makes a real line
    // break; its width of 700 is valid, yet must not be saved either, since one bad option refuses
    // the whole command.
    const struct {
        const char* options;
        const char* message;
    } refused[] = {
        {"--width 0", "vellis: --width 0: a size from 1 to 100000 pixels is needed\n"},
        {"--width -5", "vellis: --width -5: a size from 1 to 100000 pixels is needed\n"},
        {"--width abc", "vellis: --width abc: a size from 1 to 100000 pixels is needed\n"},
        {"--width ''", "vellis: --width : a size from 1 to 100000 pixels is needed\n"},
        {"--width 1024px", "vellis: --width 1024px: a size from 1 to 100000 pixels is needed\n"},
        {"--height 99999999999", "vellis: --height 99999999999: a size from 1 to 100000 pixels is needed\n"},
        {"--width 700 --html-ext \"$(printf '*.a\\n*.b')\"", "vellis: --html-ext cannot hold a line break\n"},
        {"--scale 0", "vellis: --scale 0: a factor from 0.5 to 4 is needed\n"},
        {"--scale 2x", "vellis: --scale 2x: a factor from 0.5 to 4 is needed\n"},
        {"--preview yes", "vellis: --preview yes: 1 or 0 is needed\n"},
        {"--max-seconds 0", "vellis: --max-seconds 0: a budget from 1 to 86400 seconds is needed\n"},
        {"--max-picture-mb lots", "vellis: --max-picture-mb lots: a budget from 1 to 1048576 MiB is needed\n"},
    };
    for (const auto& c : refused) {
        const CommandRun run = Vellis(plugin + "config " + c.options);
        EXPECT_EQ(run.exit_code, 2) << c.options << ": " << run.output;
        EXPECT_EQ(run.output, c.message) << c.options;
        EXPECT_EQ(testing::ReadFile(ini), before) << c.options;
    }

    // A fresh load of the module reads what was saved.
    ASSERT_EQ(Vellis(plugin + "config --markdown-ext ''").exit_code, 0);
    const CommandRun info = Vellis(plugin + "plugin");
    EXPECT_NE(info.output.find("2: \n"), std::string::npos) << info.output;
    EXPECT_EQ(Vellis(plugin + "supports readme.md").exit_code, 1);
    const CommandRun shown_again = Vellis(plugin + "config");
    EXPECT_NE(shown_again.output.find("\nmarkdown_extensions=\nstylesheet=\nscale=1\npreview=0\nmax_picture_mb=256\n"
                                      "max_seconds=5\nsettings file: " + ini + "\n"),
              std::string::npos)
        << shown_again.output;
}

TEST_F(VellisCommand, ConfigSaysWhyASaveFailed) {
    const std::string module = CopiedModule();
    // A folder in the file's place makes the write fail for root as well, which permission bits
    // would not do.
    fs::create_directory(module + ".ini");  // a folder where the file should be
    const CommandRun run = Vellis("--plugin " + module + " config --width 700");
    EXPECT_EQ(run.exit_code, 9) << run.output;
    EXPECT_EQ(run.output, "vellis: cannot write '" + module + ".ini': Is a directory\n");
}

// Hand-edited sizes that no picture can have are read as the defaults.
TEST_F(VellisCommand, SizesOutOfRangeInTheFileAreTheDefaults) {
    const std::string module = CopiedModule();
    // One size is no number and the other is negative. Both fall back separately to 800 and 600,
    // and the run still succeeds.
    testing::WriteFile(module + ".ini", "[vellis]\ninitial_width=abc\ninitial_height=-5\n");
    const std::string output = Path("out.png");
    const CommandRun run = Vellis("--plugin " + module + " render " + File("doc.md", "# T\n") + " -o " + output);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadPng(output).width, 800u);
    const CommandRun shown = Vellis("--plugin " + module + " config");
    EXPECT_NE(shown.output.find("initial_width=800\ninitial_height=600\n"), std::string::npos) << shown.output;
}

// Every option that the usage text names, and every exit code, is in the
// manual page and the README, and the page reads without warnings.
TEST_F(VellisCommand, TheManualPageAndTheReadmeNameEveryOption) {
    const std::string usage = Vellis("--help").output;
    std::string manual = testing::ReadFile(VELLIS_SOURCE_DIR "/docs/vellis.1");
    // Manual pages write a hyphen as a backslash and a hyphen, so these are joined before options
    // are searched for. The search restarts from the beginning each time, and it ends because
    // every replacement shortens the text.
    for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.replace(at, 2, "-");
    const std::string readme = testing::ReadFile(VELLIS_SOURCE_DIR "/README.md");
    ASSERT_FALSE(manual.empty());
    std::vector<std::string> options;
    // Collects each run of lower-case letters and hyphens that follows two hyphens:
    // --png-compression N gives --png-compression. Going on from its end avoids finding the same
    // one again. If the usage text ends in an option, end is npos, substr takes the rest and the
    // next search stops the loop.
    for (std::size_t at = 0; (at = usage.find("--", at)) != std::string::npos;) {
        const std::size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        options.push_back(usage.substr(at, end - at));
        at = end;
    }
    // Guards the loop below, which would pass without checking anything if the usage text were
    // empty or had changed its form.
    EXPECT_GT(options.size(), 15u);
    for (const std::string& option : options) {
        EXPECT_NE(manual.find(option), std::string::npos) << option << " is not in docs/vellis.1";
        EXPECT_NE(readme.find(option), std::string::npos) << option << " is not in README.md";
    }
    // The codes are expected in two written forms: alone after a bold macro in the manual, and as
    // a table cell in the README.
    for (int code = 0; code <= 11; ++code) {
        EXPECT_NE(manual.find(".B " + std::to_string(code) + "\n"), std::string::npos) << "exit code " << code;
        EXPECT_NE(readme.find("| " + std::to_string(code) + " |"), std::string::npos) << "exit code " << code;
    }
    // -ww turns on groff's warnings and -z suppresses the formatted page, so whatever is printed
    // is a complaint. The UTF-8 locale keeps the result independent of the caller's environment.
    const CommandRun groff = testing::RunShellCommand("LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z " VELLIS_SOURCE_DIR
                                                      "/docs/vellis.1 2>&1");
    EXPECT_EQ(groff.exit_code, 0);
    EXPECT_EQ(groff.output, "");
}

// Many documents in one run: outputs named after the inputs, folders walked
// with -r, per-input failures that leave the rest rendered.
TEST_F(VellisCommand, BatchRendersEveryInputIntoTheOutputFolder) {
    const std::string a = File("a.md", "# A\n\nOne.\n");
    const std::string b = File("b.html", "<html><body><p>Two</p></body></html>");
    std::filesystem::create_directories(folder_ / "docs" / "deeper");
    std::filesystem::create_directories(folder_ / "other");
    File("docs/c.md", "# C\n");
    File("docs/deeper/d.markdown", "# D\n\n* item\n");
    // In a walked folder a file of another kind is passed over without counting as a failure. The
    // next test names such a file directly, and there it is one.
    File("docs/notes.txt", "not a document");
    File("other/a.md", "# Another A\n");
    const std::string out = (folder_ / "out").string();

    // Mixes single files with a folder and gives two inputs the name a.md, with three workers
    // running at once.
    const CommandRun run = Vellis("render " + a + " " + b + " " + (folder_ / "docs").string() + " " +
                                  (folder_ / "other" / "a.md").string() + " -r -j 3 --out-dir " + out);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // Folders below the walked one are kept, so d.markdown lands in deeper, without docs in front.
    // The second a.md becomes a-2.png rather than replacing the first.
    for (const char* name : {"a.png", "b.png", "c.png", "deeper/d.png", "a-2.png"}) {
        EXPECT_GT(ReadPng(out + "/" + name).height, 10u) << name << ": " << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(out + "/notes.png"));
    EXPECT_NE(run.output.find("5 documents: 5 rendered, 0 failed"), std::string::npos) << run.output;
    // Standard error is no terminal here: no progress bar.
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;

    // One worker gives the same files as several.
    const std::string serial = (folder_ / "serial").string();
    ASSERT_EQ(Vellis("render " + a + " " + b + " -j 1 --out-dir " + serial).exit_code, 0);
    // Equal bytes show that a document's picture does not depend on the number of workers.
    EXPECT_EQ(testing::ReadFile(serial + "/a.png"), testing::ReadFile(out + "/a.png"));
    EXPECT_EQ(testing::ReadFile(serial + "/b.png"), testing::ReadFile(out + "/b.png"));
}

TEST_F(VellisCommand, BatchFailuresAreReportedAndTheRestGoOn) {
    const std::string good = File("good.md", "# Good\n");
    const std::string out = (folder_ / "out").string();
    // A failure of single inputs gives exit code 4 and leaves the good ones rendered. Wrong
    // combinations of options end with 2. In the last row a file stands where the parent of the
    // output folder should be, so the folder cannot be created and the code is 9.
    const struct {
        const char* name;
        std::string arguments;
        int exit_code;
        std::vector<std::string> messages;
        std::vector<std::string> written;
    } cases[] = {
        {"missing and unsupported inputs among good ones",
         "render " + (folder_ / "absent.md").string() + " " + good + " " + File("notes.txt", "x") + " --out-dir " + out,
         4, {"cannot read '" + (folder_ / "absent.md").string() + "'", "not a Markdown or HTML document",
             "3 documents: 1 rendered, 2 failed"},
         {"good.png"}},
        {"a folder without -r", "render " + folder_.path().string() + " " + good + " --out-dir " + out + "/f", 4,
         {"is a folder (-r renders", "2 documents: 1 rendered, 1 failed"}, {"f/good.png"}},
        {"several inputs without an output folder", "render " + good + " " + good, 2, {"need --out-dir"}, {}},
        {"an output file beside the folder", "render " + good + " -o x.png --out-dir " + out, 2, {"without -o"}, {}},
        {"no worker threads", "render " + good + " -j 0 --out-dir " + out, 2, {"-j needs a whole number from 1 to 1024"}, {}},
        {"an output folder that cannot be made", "render " + good + " --out-dir " + good + "/sub", 9,
         {"cannot create"}, {}},
    };
    for (const auto& c : cases) {
        // Clears the pictures of the previous row, so that a file found below was written by this
        // run.
        std::filesystem::remove_all(out);
        const CommandRun run = Vellis(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.output;
        for (const std::string& message : c.messages) {
            EXPECT_NE(run.output.find(message), std::string::npos) << c.name << ": " << run.output;
        }
        for (const std::string& name : c.written) {
            EXPECT_GT(ReadPng(out + "/" + name).height, 0u) << c.name << ": " << name;
        }
    }
}

TEST_F(VellisCommand, PngCompressionLevels) {
    // Repeated text leaves much to compress, so the levels differ clearly in size.
    const std::string input = File("doc.md", "# Title\n\n" + Repeated("Some words of a paragraph. ", 100) + "\n");
    std::uintmax_t sizes[3] = {};
    const char* levels[] = {"0", "1", "9"};
    for (int i = 0; i < 3; ++i) {
        const std::string output = (folder_ / (std::string("doc") + levels[i] + ".png")).string();
        const CommandRun run = Vellis("render " + input + " --png-compression " + levels[i] + " -o " + output);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(ReadPng(output).width, 800u) << levels[i];
        sizes[i] = std::filesystem::file_size(output);
    }
    // Level 0 stores the data uncompressed and must be larger than level 1. Levels 1 and 9 may
    // come out equal, so that comparison allows it.
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GE(sizes[1], sizes[2]);
    const CommandRun refused = Vellis("render " + input + " --png-compression 10");
    EXPECT_EQ(refused.exit_code, 2) << refused.output;
    EXPECT_NE(refused.output.find("--png-compression needs a whole number from 0 to 9"), std::string::npos) << refused.output;
}

TEST_F(VellisCommand, HelpVersionAndInformation) {
    const CommandRun help = Vellis("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.output.rfind("usage: vellis", 0), 0u);
    const CommandRun version = Vellis("--version");
    EXPECT_EQ(version.exit_code, 0);
    // Compared in full, so a new picture format has to be added here too. VELLIS_VERSION is a
    // string literal that the compiler joins with its neighbours.
    EXPECT_EQ(version.output, "vellis " VELLIS_VERSION "\npicture formats: png, bmp, jpeg (.jpg, .jpeg), webp\n");
    const CommandRun plugin = Vellis("plugin");
    EXPECT_EQ(plugin.exit_code, 0);
    EXPECT_NE(plugin.output.find("0: 00IN"), std::string::npos) << plugin.output;
    EXPECT_NE(plugin.output.find("5: HTML file"), std::string::npos) << plugin.output;
}

}  // namespace
}  // namespace vellis
