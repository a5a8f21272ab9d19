// What `cmake --install` gives a Linux desktop, tried as the desktop's own
// programs use it: the build is installed into a private prefix once, and
// Debian's gdk-pixbuf-thumbnailer, the thumbnailer entry run as a file
// manager runs it (also inside bubblewrap, as GNOME does) and man use it.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/gobject_owner.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

namespace fs = std::filesystem;
using Pixbuf = GObjectOwner<GdkPixbuf>;

// Installs the build once into a temporary prefix, then runs the installed programs, loader,
// thumbnailer entry and manual page from there as separate processes. The first test to ask for
// Installation() triggers the install, and SetUp lets a test go on only if that install exited
// with 0. SetUp then writes a Markdown and an HTML page into a folder private to the test. The
// tests hand these pages to a program, demand exit code 0 and read the resulting PNG back with
// gdk-pixbuf; the test for man looks at the printed text instead.
constexpr const char* kMarkdown = "# Release notes\n\nA *short* page with a [link](other.md) and an image:\n\n"
                                  "![diagram](pictures/diagram.png)\n\n- one\n- two\n";
// Relative style sheet and image that are not there, as in a sandbox.
constexpr const char* kHtml = "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"style/site.css\"></head>"
                              "<body><h1>A page</h1><img src=\"logo.png\" alt=\"logo\"><p>Text.</p></body></html>";

// The private prefix, installed once for every test of the process and
// removed with its folder when the process ends.
struct Installed {
    // The folder member is declared before prefix and so is constructed first; prefix could not be
    // built from it in the other order.
    Installed() : prefix(folder / "prefix") {
        const testing::ProgramRun run =
            testing::RunProgram(VELLIS_CMAKE, {"--install", VELLIS_BUILD_FOLDER, "--prefix", prefix.string()});
        install_exit = run.exit_code;
        install_output = run.output;
        // VELLIS_LOADER_CACHE has to be a relative path: joining an absolute one with / would drop
        // the prefix.
        loader_cache = (prefix / VELLIS_LOADER_CACHE).string();
    }

    testing::TempFolder folder;
    fs::path prefix;
    std::string loader_cache;
    std::string install_output;
    // Starts at -1 so that it cannot pass for success before cmake has run.
    int install_exit = -1;
};

Installed& Installation() {
    // Constructed on the first call and kept until the process ends, so an install that exits with
    // an error is reported by each test and not tried again.
    static Installed installed;
    return installed;
}

// Stays 0 by 0 with an empty uri when the file cannot be read, so a missing thumbnail shows up as
// a failed size check.
struct PngPicture {
    int width = 0, height = 0;
    std::string uri;
};

PngPicture ReadPng(const fs::path& path) {
    PngPicture picture;
    const Pixbuf pixbuf(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
    if (!pixbuf) return picture;
    picture.width = gdk_pixbuf_get_width(pixbuf.get());
    picture.height = gdk_pixbuf_get_height(pixbuf.get());
    // gdk-pixbuf offers a PNG's text chunks as options named "tEXt::" plus the keyword. The string
    // belongs to the pixbuf, so it is copied before the pixbuf is released; without such a chunk
    // the result is null.
    const char* uri = gdk_pixbuf_get_option(pixbuf.get(), "tEXt::Thumb::URI");
    picture.uri = uri ? uri : "";
    return picture;
}

// Exec= of the installed entry with the file manager's %i, %o and %s, as
// words (the entry uses no quoting).
std::vector<std::string> EntryCommand(const std::string& entry, const std::string& input, const std::string& output,
                                      int size) {
    std::istringstream lines(entry);
    std::string line, exec;
    while (std::getline(lines, line)) {
        // The match counts only at position 0, so a TryExec= line is not mistaken for Exec=. If
        // several lines match, the last one is used.
        if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    }
    std::vector<std::string> words;
    std::istringstream split(exec);
    // Placeholders are replaced after the split, so a path with spaces stays one argument. With
    // size 128, "tool %i %o %s" becomes four words: tool, the input path, the output path and 128.
    // A placeholder inside a longer word is left as it is.
    for (std::string word; split >> word;) {
        if (word == "%i") word = input;
        if (word == "%o") word = output;
        if (word == "%s") word = std::to_string(size);
        words.push_back(word);
    }
    return words;
}

// googletest makes a new fixture object for each test, so the documents and outputs start fresh
// while the installed prefix is shared.
class DesktopInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running; the message carries what
        // cmake printed.
        ASSERT_EQ(Installation().install_exit, 0) << Installation().install_output;
        prefix_ = Installation().prefix;
        testing::WriteFile(documents_ / "notes.md", kMarkdown);
        testing::WriteFile(documents_ / "page.html", kHtml);
    }
    std::string Document(const std::string& name) const { return (documents_ / name).string(); }
    std::string Output(const std::string& name) const { return (outputs_ / name).string(); }
    // The prefix comes first so that its vellis is found before one installed on the system. The
    // GNU ?: operator falls back to the plain folders when PATH is not set.
    std::string Path() const { return (prefix_ / "bin").string() + ":" + (std::getenv("PATH") ?: "/usr/bin:/bin"); }

    fs::path prefix_;
    testing::TempFolder documents_;
    testing::TempFolder outputs_;
};

TEST_F(DesktopInstall, PutsEachPieceInItsPlace) {
    for (const char* piece : {"bin/vellis", "lib/vellis/vellis", "lib/vellis/vellis.so",
                              "share/thumbnailers/vellis.thumbnailer", "share/doc/vellis/README.md"}) {
        EXPECT_TRUE(fs::exists(prefix_ / piece)) << piece;
    }
    EXPECT_TRUE(fs::exists(prefix_ / VELLIS_LOADER_FOLDER / "libpixbufloader-vellis.so"));
    std::ifstream cache(Installation().loader_cache);
    std::stringstream listed;
    listed << cache.rdbuf();
    // gdk-pixbuf loads modules by the paths in this cache, so the loader must be listed where it
    // was installed.
    EXPECT_NE(listed.str().find((prefix_ / VELLIS_LOADER_FOLDER / "libpixbufloader-vellis.so").string()),
              std::string::npos)
        << Installation().loader_cache;

    const testing::ProgramRun render =
        testing::RunProgram((prefix_ / "bin/vellis").string(), {"render", Document("notes.md"), "-o", Output("n.png")});
    ASSERT_EQ(render.exit_code, 0) << render.output;
    EXPECT_EQ(ReadPng(Output("n.png")).width, 800);
}

TEST_F(DesktopInstall, GdkPixbufThumbnailerUsesTheLoader) {
    for (const char* name : {"notes.md", "page.html"}) {
        // GDK_PIXBUF_MODULE_FILE takes the place of the system's loader list, so the loader for
        // these pages has to come from the installed cache.
        const testing::ProgramRun run =
            testing::RunProgram("gdk-pixbuf-thumbnailer", {"-s", "256", Document(name), Output("thumb.png")},
                                {{"GDK_PIXBUF_MODULE_FILE", Installation().loader_cache}});
        ASSERT_EQ(run.exit_code, 0) << name << ": " << run.output;
        const PngPicture thumbnail = ReadPng(Output("thumb.png"));
        EXPECT_EQ(std::max(thumbnail.width, thumbnail.height), 256) << name;
    }
}

TEST_F(DesktopInstall, ThumbnailerEntryRunsAsAFileManagerRunsIt) {
    const std::string entry = testing::ReadFile(prefix_ / "share/thumbnailers/vellis.thumbnailer");
    EXPECT_NE(entry.find("[Thumbnailer Entry]"), std::string::npos);
    EXPECT_NE(entry.find("TryExec=vellis\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=text/markdown;text/x-markdown;text/html;"), std::string::npos);
    for (const char* name : {"notes.md", "page.html"}) {
        const std::vector<std::string> command = EntryCommand(entry, Document(name), Output("128.png"), 128);
        // An entry without an Exec= line gives no words; the test must stop here, before
        // command[0] and begin() + 1 are used.
        ASSERT_GE(command.size(), 1u);
        const std::vector<std::string> arguments(command.begin() + 1, command.end());
        const testing::ProgramRun run = testing::RunProgram(command[0], arguments, {{"PATH", Path()}});
        ASSERT_EQ(run.exit_code, 0) << name << ": " << run.output;
        const PngPicture thumbnail = ReadPng(Output("128.png"));
        EXPECT_EQ(thumbnail.width, 128) << name;
        EXPECT_NE(thumbnail.uri.find(name), std::string::npos) << name;
    }
}

// As GNOME runs thumbnailers: the system's files read-only, nothing of the
// user's but the input and the output folder, no network; the document's
// relative images and style sheet are missing.
TEST_F(DesktopInstall, ThumbnailerWorksInABubblewrapSandbox) {
    for (const char* name : {"notes.md", "page.html"}) {
        const std::string extension = fs::path(name).extension().string();
        // For notes.md this is /tmp/gnome-desktop-file-to-thumbnail.md: the name is lost and only
        // the extension remains.
        const std::string inside = "/tmp/gnome-desktop-file-to-thumbnail" + extension;
        // bwrap carries out its mounts in the order given. The empty /tmp has to come before the
        // document and the output folder that are mounted inside it, or it would hide them. As
        // --clearenv removes the whole environment, PATH is set again after it.
        const testing::ProgramRun run = testing::RunProgram(
            "bwrap", {"--ro-bind", "/usr", "/usr", "--symlink", "usr/lib", "/lib", "--symlink", "usr/lib64", "/lib64",
                      "--symlink", "usr/bin", "/bin", "--ro-bind-try", "/etc/ld.so.cache", "/etc/ld.so.cache",
                      "--ro-bind-try", "/etc/fonts", "/etc/fonts", "--ro-bind-try", "/var/cache/fontconfig",
                      "/var/cache/fontconfig", "--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp",
                      "--ro-bind", prefix_.string(), prefix_.string(), "--ro-bind", Document(name), inside,
                      "--bind", outputs_.path().string(), "/tmp/output", "--unshare-all", "--die-with-parent",
                      "--clearenv", "--setenv", "PATH", (prefix_ / "bin").string() + ":/usr/bin", "--chdir", "/",
                      "vellis", "thumbnail", inside, "/tmp/output/sandboxed.png", "256"});
        ASSERT_EQ(run.exit_code, 0) << name << ": " << run.output;
        // /tmp/output in the sandbox is this test's output folder outside it.
        const PngPicture thumbnail = ReadPng(Output("sandboxed.png"));
        EXPECT_EQ(thumbnail.width, 256) << name;
        EXPECT_EQ(thumbnail.uri, "file://" + inside) << name;
    }
}

TEST_F(DesktopInstall, ManShowsTheCommandsPage) {
    ASSERT_TRUE(fs::exists(prefix_ / "share/man/man1/vellis.1"));
    // MANPATH confines the search to the installed pages, so a copy elsewhere on the system cannot
    // answer; cat as the pager keeps man from waiting for a key.
    const testing::ProgramRun run = testing::RunProgram(
        "man", {"vellis"}, {{"MANPATH", (prefix_ / "share/man").string()}, {"MANPAGER", "cat"}, {"MANWIDTH", "80"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("vellis"), std::string::npos);
    EXPECT_NE(run.output.find("thumbnail"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vellis
