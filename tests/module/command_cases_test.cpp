// The `vellis` command as a user meets it, on every platform: each mistake
// and each unusable input or output has its exit code and a message that
// names the cause, nothing is written when it fails, and every picture
// format the build lists comes out as that format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "tests/support/plugin_location.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

// What a program printed, its line ends as on every platform.
testing::ProgramRun Vellis(const std::vector<std::string>& arguments) {
    testing::ProgramRun run = testing::RunProgram(testing::BuiltCommandPath(), arguments);
    // Drops every carriage return, so one expected text with plain line feeds matches the output
    // on Windows as well.
    run.output.erase(std::remove(run.output.begin(), run.output.end(), '\r'), run.output.end());
    return run;
}

class CommandCases : public ::testing::Test {
protected:
    // Returns the path in the form Path gives, because the expected messages repeat the path that
    // was passed to the command.
    std::string File(const std::string& name, const std::string& bytes) {
        testing::WriteFile(folder_ / name, bytes);
        return Path(name);
    }
    // Only builds the name and creates nothing, which the cases for absent inputs and outputs rely
    // on.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    testing::TempFolder folder_;
};

TEST_F(CommandCases, EachFailureNamesItsCause) {
    const std::string page = File("page.md", "# A page\n");
    const std::string text = File("notes.txt", "plain text\n");
    const std::string absent = Path("absent.md");
    const std::string folder = Path("folder.md");
    // The folder carries a document's extension, so rendering it gets as far as the failed read
    // instead of being turned away by name as notes.txt is.
    std::filesystem::create_directory(folder);
    const std::string out = Path("out.png");
    const std::string missing_folder = Path("no-such-folder") + "/out.png";

    // Codes the rows expect: 2 for a bad command line or a run option the plug-in refuses, 3 for a
    // plug-in that does not load, 4 for an unreadable input, 5 for a name that is not taken, 9 for
    // an output that cannot be created and 1 for the answer `not supported`.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exit_code;
        std::string message;  // part of what the command prints
    } cases[] = {
        // The command line.
        {"no command", {}, 2, "vellis: no command given"},
        {"unknown command", {"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {"unknown option", {"render", page, "--zoom", "2"}, 2, "unknown option --zoom"},
        {"no input", {"render", "-o", out}, 2, "render needs one INPUT"},
        {"two inputs", {"info", page, page}, 2, "info needs one INPUT"},
        {"option without its value", {"render", page, "-o"}, 2, "-o needs a value"},
        {"negative offset", {"render", page, "--offset", "-1", "-o", out}, 2,
         "--offset needs a byte count of 0 or more, not '-1'"},
        {"offset that is no number", {"info", page, "--offset", "ten"}, 2, "--offset needs a byte count"},
        {"output named twice", {"render", page, "-o", out, "-o", Path("b.png")}, 2, "-o is given twice"},
        {"width named twice", {"render", page, "--width", "700", "--width=800", "-o", out}, 2,
         "--width is given twice"},
        {"option of another command", {"info", page, "-o", out}, 2, "-o does not apply to info"},
        {"config option for render", {"render", page, "--defaults", "-o", out}, 2,
         "--defaults does not apply to render"},
        {"flag with a value", {"render", page, "--memory=yes", "-o", out}, 2, "--memory takes no value"},
        {"quality out of range", {"render", page, "--quality", "0", "-o", Path("out.jpg")}, 2,
         "--quality needs a whole number from 1 to 100, not '0'"},
        {"quality for a format without one", {"render", page, "--quality", "80", "-o", out}, 2,
         "--quality applies to jpeg and webp pictures, not png"},
        {"unknown extension", {"render", page, "-o", Path("out.gif")}, 2,
         "cannot tell the picture format of " + Path("out.gif") + " by its extension; the formats: png, bmp, jpeg"},
        {"no extension", {"render", page, "-o", Path("out")}, 2, "cannot tell the picture format of " + Path("out")},
        {"unknown format", {"render", page, "-f", "gif", "-o", out}, 2, "-f gif: unknown picture format; the formats: png"},
        {"picture over its input", {"render", page, "-f", "png", "-o", page}, 2,
         "the picture would replace its input " + page},
        // What the plug-in refuses of the run options.
        {"width of 0", {"render", page, "--width", "0", "-o", out}, 2,
         "--width 0: a size from 1 to 100000 pixels is needed"},
        {"height that is no number", {"info", page, "--height", "tall"}, 2, "--height tall: a size from 1 to 100000"},
        {"unknown kind", {"render", page, "--as", "text", "-o", out}, 2, "--as text: markdown or html is needed"},
        {"scale out of range", {"render", page, "--scale", "9", "-o", out}, 2, "--scale 9: a factor from 0.5 to 4"},
        // Inputs.
        {"missing input", {"render", absent, "-o", out}, 4, "cannot read '" + absent + "': No such file or directory"},
        {"missing input, memory", {"info", absent, "--memory"}, 4, "cannot read '" + absent + "': No such file"},
        {"folder as input", {"render", folder, "-o", out}, 4, "cannot read '" + folder + "': "},
        {"folder as memory input", {"render", folder, "--memory", "-o", out}, 4, "cannot read '" + folder + "': "},
        {"name the plug-in does not take", {"render", text, "-o", out}, 5,
         "not a Markdown or HTML document: " + text + "; --as markdown or --as html renders it anyway"},
        {"unusable plug-in", {"--plugin", text, "render", page, "-o", out}, 3, "cannot load plug-in " + text},
        // Outputs.
        {"missing output folder", {"render", page, "-o", missing_folder}, 9,
         "cannot create " + missing_folder + ": No such file or directory"},
        {"output folder that is a file", {"render", page, "-o", text + "/out.png"}, 9,
         "cannot create " + text + "/out.png: "},
        // Answers.
        {"name not supported", {"supports", "notes.txt"}, 1, "notes.txt: not supported"},
    };
    for (const auto& c : cases) {
        const testing::ProgramRun run = Vellis(c.arguments);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure; the row's name
        // tells which one it was.
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
        // Nothing here removes out.png between rows, so a row that leaves one behind can make
        // later rows fail as well; look at the first failure.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
    // One row names the page as its own output, so its bytes are checked once more at the end.
    EXPECT_EQ(testing::ReadFile(page), "# A page\n");
}

// A picture file's format and size, read from its own header.
struct FileFacts {
    // One of png, bmp, jpeg, webp or unknown; the size stays 0 x 0 where FactsOf recognises a
    // format without finding its dimensions.
    std::string format;
    uint32_t width = 0, height = 0;
};

// Reads count bytes, at most 4, with the most significant first: 03 20 gives 0x0320, which is 800.
// The caller must have checked that they lie within the string.
uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
    uint32_t value = 0;
    // Without the cast a signed char such as FF would be widened with its sign and overwrite the
    // higher bits.
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}
uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
    uint32_t value = 0;
    // Walks from the last byte to the first, so 20 03 also gives 800.
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

FileFacts FactsOf(const std::string& bytes) {
    if (bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        // A PNG file has an 8-byte signature, then the length and type of its first chunk, 4 bytes
        // each, so the width starts at 8 + 8 = 16 and the height at 20.
        return {"png", BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
    }
    if (bytes.size() > 26 && bytes.compare(0, 2, "BM") == 0) {
        // The file header takes 14 bytes and the info header starts with its own 4-byte size,
        // which puts the width at 18 and the height at 22.
        return {"bmp", LittleEndian(bytes, 18, 4), LittleEndian(bytes, 22, 4)};
    }
    if (bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0) {
        // The frame header: FF C0 (baseline) or FF C2 (progressive).
        for (std::size_t at = 2; at + 9 < bytes.size();) {
            if (static_cast<uint8_t>(bytes[at]) != 0xFF) break;
            const uint8_t marker = static_cast<uint8_t>(bytes[at + 1]);
            // After the marker come a 2-byte length and a 1-byte precision, so the height is at 5
            // and the width, after it, at 7.
            if (marker == 0xC0 || marker == 0xC2) return {"jpeg", BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 is followed by the next at 20.
            at += 2 + BigEndian(bytes, at + 2, 2);
        }
        return {"jpeg"};
    }
    if (bytes.size() > 30 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 8, "WEBPVP8L") == 0) {
        const uint32_t bits = LittleEndian(bytes, 21, 4);  // after the lossless signature byte
        // Both sizes are stored less one in 14 bits each, width lowest: for 800 x 600 the fields
        // hold 799 and 599.
        return {"webp", (bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1};
    }
    // The lossless test must come first: this one matches those files too and would leave their
    // size at 0.
    if (bytes.size() > 16 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0) return {"webp"};
    return {"unknown"};
}

TEST_F(CommandCases, EveryListedFormatIsWrittenAndTheOthersRefused) {
    const testing::ProgramRun version = Vellis({"--version"});
    ASSERT_EQ(version.exit_code, 0) << version.output;
    const std::size_t listed_at = version.output.find("picture formats: ");
    ASSERT_NE(listed_at, std::string::npos) << version.output;
    // Everything from the label to the end of the output is searched below, so a format counts as
    // listed when its name occurs anywhere in that text.
    const std::string listed = version.output.substr(listed_at);
    EXPECT_NE(listed.find("png"), std::string::npos) << listed;
    EXPECT_NE(listed.find("bmp"), std::string::npos) << listed;

    const std::string page = File("page.md", "# A page\n\nWith a paragraph.\n");
    FileFacts first;  // every format has the size of the first picture
    const struct {
        const char* format;
        const char* extension;
    } cases[] = {{"png", ".png"}, {"bmp", ".BMP"}, {"jpeg", ".jpg"}, {"jpeg", ".jpeg"}, {"webp", ".webp"}};
    for (const auto& c : cases) {
        const std::string output = Path(std::string("page") + c.extension);
        const testing::ProgramRun run = Vellis({"render", page, "-o", output});
        // png and bmp are required above; jpeg and webp may be absent from a build, which then has
        // to refuse them by name with exit code 2.
        if (listed.find(c.format) == std::string::npos) {
            EXPECT_EQ(run.exit_code, 2) << c.extension << ": " << run.output;
            EXPECT_NE(run.output.find(std::string("this build does not write ") + c.format + " pictures"),
                      std::string::npos)
                << run.output;
            continue;
        }
        ASSERT_EQ(run.exit_code, 0) << c.extension << ": " << run.output;
        const FileFacts facts = FactsOf(testing::ReadFile(output));
        EXPECT_EQ(facts.format, c.format) << c.extension;
        // Compares the whole output, so the size printed must equal the one in the file's header
        // and nothing else may be printed.
        EXPECT_EQ(run.output, output + ": " + std::to_string(facts.width) + " x " + std::to_string(facts.height) +
                                  " pixels\n");
        // A width of 0 means no picture has been measured yet; png comes first in the table, so it
        // normally sets the size for the rest.
        if (first.width == 0) first = facts;
        EXPECT_GT(facts.height, 20u) << c.extension;
        EXPECT_EQ(facts.width, first.width) << c.extension;
        EXPECT_EQ(facts.height, first.height) << c.extension;
    }

    // -f names the format whatever the name says; -q prints nothing.
    const std::string named = Path("picture.data");
    // BMP in capitals has to be accepted as bmp.
    ASSERT_EQ(Vellis({"render", page, "-f", "BMP", "-o", named}).exit_code, 0);
    EXPECT_EQ(FactsOf(testing::ReadFile(named)).format, "bmp");
    const testing::ProgramRun quiet = Vellis({"render", page, "-q", "-o", Path("quiet.png")});
    EXPECT_EQ(quiet.exit_code, 0);
    EXPECT_EQ(quiet.output, "");
}

}  // namespace
}  // namespace vellis
