// The `vellis` program as a user runs it: exit codes, messages and the image
// files it writes, read back with libpng and by hand for BMP.
#include <png.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/dib_layout.h"
#include "tests/support/plugin_location.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using CommandRun = testing::ProgramRun;

// `arguments` as typed after `vellis` in a shell; output and error together.
CommandRun Vellis(const std::string& arguments) {
    return testing::RunShellCommand(testing::BuiltCommandPath() + " " + arguments + " 2>&1");
}

struct PngSize {
    uint32_t width = 0, height = 0;
};

PngSize ReadPngSize(const std::string& path) {
    PngSize size;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        size = {image.width, image.height};
        png_image_free(&image);
    }
    return size;
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class VellisCommand : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& bytes) {
        testing::WriteFile(folder_ / name, bytes);
        return (folder_ / name).string();
    }
    testing::TempFolder folder_;
};

TEST_F(VellisCommand, RendersMarkdownToPngOfTheMeasuredSize) {
    const std::string input = File("doc.md", "# Title\n\nA paragraph.\n");
    const std::string output = (folder_ / "doc.png").string();
    const CommandRun render = Vellis("render " + input + " -o " + output);
    ASSERT_EQ(render.exit_code, 0) << render.output;
    const CommandRun info = Vellis("info " + input);
    ASSERT_EQ(info.exit_code, 0) << info.output;
    const PngSize size = ReadPngSize(output);
    EXPECT_EQ(size.width, 800u);
    EXPECT_GT(size.height, 20u);
    EXPECT_NE(info.output.find(std::to_string(size.width) + " x " + std::to_string(size.height)), std::string::npos)
        << info.output;
}

TEST_F(VellisCommand, WritesBmpFiles) {
    const std::string input = File("page.html", "<html><body><p>x</p></body></html>");
    const std::string output = (folder_ / "page.bmp").string();
    ASSERT_EQ(Vellis("render " + input + " -o " + output).exit_code, 0);
    const std::string bmp = testing::ReadFile(output);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    int32_t width, height;
    uint16_t bits;
    std::memcpy(&width, &bmp[18], 4);
    std::memcpy(&height, &bmp[22], 4);
    std::memcpy(&bits, &bmp[28], 2);
    EXPECT_EQ(width, 800);
    EXPECT_GT(height, 0);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(bmp.size(), 54u + *DibStride(width) * height);
}

TEST_F(VellisCommand, StandardInputAndMemoryInput) {
    const std::string input = File("doc.md", "skip# Title\n");
    const std::string piped = (folder_ / "piped.png").string();
    EXPECT_EQ(Vellis("render - -o " + piped + " < " + input).exit_code, 0);
    const std::string memory = (folder_ / "memory.png").string();
    EXPECT_EQ(Vellis("render --memory --offset 4 " + input + " -o " + memory).exit_code, 0);
    const std::string offset = (folder_ / "offset.png").string();
    EXPECT_EQ(Vellis("render --offset 4 " + input + " -o " + offset).exit_code, 0);
    EXPECT_EQ(ReadPngSize(memory).height, ReadPngSize(offset).height);
    EXPECT_GT(ReadPngSize(piped).height, 0u);
}

TEST_F(VellisCommand, RunOptionsLeaveTheSettingsFileAlone) {
    const std::string module = (folder_ / "vellis.so").string();
    std::filesystem::copy_file(host::ProgramFolder() + "vellis.so", module);
    const std::string settings = "[vellis]\ninitial_width=640\n";
    testing::WriteFile(module + ".ini", settings);
    const std::string input = File("doc.md", "# Title\n");
    const std::string output = (folder_ / "wide.png").string();
    const CommandRun run = Vellis("--plugin " + module + " render " + input + " --width 1200 -o " + output);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadPngSize(output).width, 1200u);
    EXPECT_EQ(testing::ReadFile(module + ".ini"), settings);

    const CommandRun refused = Vellis("--plugin " + module + " render " + input + " --width 0 -o " + output);
    EXPECT_EQ(refused.exit_code, 2) << refused.output;
    EXPECT_NE(refused.output.find("initial_width=0: a size from 1 to"), std::string::npos) << refused.output;
}

TEST_F(VellisCommand, ClearFailures) {
    const struct {
        const char* name;
        std::string arguments;
        int exit_code;
        const char* message;
    } cases[] = {
        {"missing input", "render " + (folder_ / "absent.md").string(), 4, "No such file or directory"},
        {"unusable plug-in", "--plugin " + File("fake.so", "not a module") + " plugin", 3, "cannot load plug-in"},
        {"unknown command", "frobnicate", 2, "unknown command"},
        {"no command", "", 2, "no command given"},
        {"bad offset", "render x.md --offset ten", 2, "--offset needs a whole number"},
        {"unwritable output", "render " + File("a.md", "x") + " -o " + (folder_ / "no" / "such" / "x.png").string(),
         9, "cannot create"},
        {"not supported", "supports notes.txt", 1, "not supported"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Vellis(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
    }
}

// `vellis config` stores and saves as the configuration dialog's OK does, in
// the settings file beside the module it is given.
TEST_F(VellisCommand, ConfigEditsTheModulesSettingsFile) {
    const std::string module = (folder_ / "vellis.so").string();
    std::filesystem::copy_file(host::ProgramFolder() + "vellis.so", module);
    const std::string ini = module + ".ini";
    const std::string plugin = "--plugin " + module + " ";

    const CommandRun shown = Vellis(plugin + "config");
    ASSERT_EQ(shown.exit_code, 0) << shown.output;
    EXPECT_NE(shown.output.find("initial_width=800\ninitial_height=600\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("settings file: " + ini), std::string::npos) << shown.output;
    EXPECT_FALSE(std::filesystem::exists(ini));

    const struct {
        const char* name;
        std::string options;
        std::string file;
    } cases[] = {
        {"width with a unit", "--width 1024px",
         "[vellis]\ninitial_width=1024\ninitial_height=600\nextension=*.md;*.mkd;*.mkdn;*.mdown;*.markdown\n"
         "html_extension=*.htm;*.html\n"},
        {"empty width and a negative height", "--width '' --height -300",
         "[vellis]\ninitial_width=0\ninitial_height=-300\nextension=*.md;*.mkd;*.mkdn;*.mdown;*.markdown\n"
         "html_extension=*.htm;*.html\n"},
        {"cleared Markdown list", "--markdown-ext '' --html-ext '*.xhtml'",
         "[vellis]\ninitial_width=0\ninitial_height=-300\nextension=\nhtml_extension=*.xhtml\n"},
        {"defaults, then a typed width", "--defaults --width 640",
         "[vellis]\ninitial_width=640\ninitial_height=600\nextension=*.md;*.mkd;*.mkdn;*.mdown;*.markdown\n"
         "html_extension=*.htm;*.html\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Vellis(plugin + "config " + c.options);
        EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.output;
        EXPECT_EQ(testing::ReadFile(ini), c.file) << c.name;
    }

    // A fresh load of the module reads what was saved.
    Vellis(plugin + "config --markdown-ext ''");
    const CommandRun info = Vellis(plugin + "plugin");
    EXPECT_NE(info.output.find("2: \n"), std::string::npos) << info.output;
    EXPECT_EQ(Vellis(plugin + "supports readme.md").exit_code, 1);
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
    File("docs/notes.txt", "not a document");
    File("other/a.md", "# Another A\n");
    const std::string out = (folder_ / "out").string();

    const CommandRun run = Vellis("render " + a + " " + b + " " + (folder_ / "docs").string() + " " +
                                  (folder_ / "other" / "a.md").string() + " -r -j 3 --out-dir " + out);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (const char* name : {"a.png", "b.png", "c.png", "deeper/d.png", "a-2.png"}) {
        EXPECT_GT(ReadPngSize(out + "/" + name).height, 10u) << name << ": " << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(out + "/notes.png"));
    EXPECT_NE(run.output.find("5 documents: 5 rendered, 0 failed"), std::string::npos) << run.output;
    // Standard error is no terminal here: no progress bar.
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;

    // One worker gives the same files as several.
    const std::string serial = (folder_ / "serial").string();
    ASSERT_EQ(Vellis("render " + a + " " + b + " -j1 --out-dir " + serial).exit_code, 0);
    EXPECT_EQ(testing::ReadFile(serial + "/a.png"), testing::ReadFile(out + "/a.png"));
    EXPECT_EQ(testing::ReadFile(serial + "/b.png"), testing::ReadFile(out + "/b.png"));
}

TEST_F(VellisCommand, BatchFailuresAreReportedAndTheRestGoOn) {
    const std::string good = File("good.md", "# Good\n");
    const std::string out = (folder_ / "out").string();
    const struct {
        const char* name;
        std::string arguments;
        int exit_code;
        std::vector<std::string> messages;
        std::vector<std::string> written;
    } cases[] = {
        {"missing and unsupported inputs among good ones",
         "render " + (folder_ / "absent.md").string() + " " + good + " " + File("notes.txt", "x") + " --out-dir " + out,
         4, {"absent.md: cannot read", "not a Markdown or HTML document", "3 documents: 1 rendered, 2 failed"},
         {"good.png"}},
        {"a folder without -r", "render " + folder_.path().string() + " " + good + " --out-dir " + out + "/f", 4,
         {"is a folder (-r renders", "2 documents: 1 rendered, 1 failed"}, {"f/good.png"}},
        {"several inputs without an output folder", "render " + good + " " + good, 2, {"need --out-dir"}, {}},
        {"an output file beside the folder", "render " + good + " -o x.png --out-dir " + out, 2, {"without -o"}, {}},
        {"no worker threads", "render " + good + " -j 0 --out-dir " + out, 2, {"-j needs a number"}, {}},
        {"an output folder that cannot be made", "render " + good + " --out-dir " + good + "/sub", 9,
         {"cannot create"}, {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(out);
        const CommandRun run = Vellis(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.output;
        for (const std::string& message : c.messages) {
            EXPECT_NE(run.output.find(message), std::string::npos) << c.name << ": " << run.output;
        }
        for (const std::string& name : c.written) {
            EXPECT_GT(ReadPngSize(out + "/" + name).height, 0u) << c.name << ": " << name;
        }
    }
}

TEST_F(VellisCommand, PngCompressionLevels) {
    const std::string input = File("doc.md", "# Title\n\n" + Repeated("Some words of a paragraph. ", 100) + "\n");
    std::uintmax_t sizes[3] = {};
    const char* levels[] = {"0", "1", "9"};
    for (int i = 0; i < 3; ++i) {
        const std::string output = (folder_ / (std::string("doc") + levels[i] + ".png")).string();
        const CommandRun run = Vellis("render " + input + " --png-compression " + levels[i] + " -o " + output);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(ReadPngSize(output).width, 800u) << levels[i];
        sizes[i] = std::filesystem::file_size(output);
    }
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GE(sizes[1], sizes[2]);
    const CommandRun refused = Vellis("render " + input + " --png-compression 10");
    EXPECT_EQ(refused.exit_code, 2) << refused.output;
    EXPECT_NE(refused.output.find("--png-compression needs a level from 0 to 9"), std::string::npos) << refused.output;
}

TEST_F(VellisCommand, HelpAndInformation) {
    const CommandRun help = Vellis("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("usage: vellis"), std::string::npos);
    const CommandRun plugin = Vellis("plugin");
    EXPECT_EQ(plugin.exit_code, 0);
    EXPECT_NE(plugin.output.find("0: 00IN"), std::string::npos) << plugin.output;
    EXPECT_NE(plugin.output.find("5: HTML file"), std::string::npos) << plugin.output;
}

}  // namespace
}  // namespace vellis
