// Documents made to break a renderer, and the request budgets, through the
// module as a host loads it: every request ends in a picture or in 8 with its
// reason, within the time budget, and one that fails leaves the host's slots
// as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "markdown/markdown_limits.h"
#include "platform/local_memory.h"
#include "render/dib_layout.h"
#include "render/html_engine.h"
#include "tests/support/failure_setups.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tests/support/repeated_text.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::Repeated;

using testing::GetPictureFn;
using testing::GetLastFailureFn;
using testing::SetOptionsFn;

using Clock = std::chrono::steady_clock;

// What a request may overrun the time budget by: the steps that cannot be
// cut short once begun (a library's layout, a Markdown conversion).
constexpr double kOverrunSeconds = 15;
// Run sends no max_seconds, so this figure has to match the budget the module applies by itself.
// Together with the overrun, a request in Run must end in under 30 + 15 = 45 seconds.
constexpr int kBudgetSeconds = 30;

// The body goes in as it stands: where a case leaves elements open, the closing body and html tags
// follow at once and the parser has to end the open ones itself.
std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// Puts a zero byte after each character, so "# T" becomes the six bytes 23 00 20 00 54 00. This is
// UTF-16 only while the input is plain ASCII; a UTF-8 sequence would be split into separate wrong
// characters.
std::string Utf16LittleEndian(const std::string& ascii, bool with_mark) {
    std::string out = with_mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// A PNG that declares 30,000 x 30,000 pixels and holds a few.
const char kHugePngDataUri[] =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAdTAAAHUwCAIAAADpRW/tAAAADElEQVR42mNoGOIAADLdYAGuiW0tAAAAAElFTkSuQmCC";

// Picks the "as" option a case is sent with. Html cases also depend on the engine: Run passes over
// them where it does not lay out pages.
enum class Kind { Markdown, Html };
// Run treats these as bans: Picture forbids a failure, TooLarge forbids a picture, and Either
// allows both. Either is also the only one for which a time-out is an accepted reason.
enum class Outcome {
    Picture,    // a picture on every engine
    TooLarge,   // 8 with PageTooLarge on every engine
    Either,     // a picture, or 8 for a budget (the engines differ)
};

// One row of the tables below. The input is a function and not a string, so it is built only when
// its turn comes: the 50 MB documents are not all in memory together, and a case that is left out
// costs nothing.
struct HostileCase {
    const char* name;
    Kind kind;
    std::function<std::string()> bytes;
    Outcome outcome;
    // Megabytes of HTML from Markdown, which discount grows a little at a
    // time: the sanitizers' realloc copies the whole of it each time, and
    // the case would take minutes there.
    bool long_under_sanitizers = false;
};

#if defined(VELLIS_SANITIZED)
// A constant instead of an #if at each use, so that the code for both settings is compiled in
// every build.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Puts every use before every definition, so no link can be resolved until the text has been read
// to its end. The empty line between the halves matters: a definition cannot interrupt a
// paragraph, and without it the definitions would be read as more text.
std::string ReferenceLinks(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "[link " + std::to_string(i) + "][r" + std::to_string(i) + "]\n";
    text += "\n";
    for (std::size_t i = 0; i < count; ++i) text += "[r" + std::to_string(i) + "]: http://x/" + std::to_string(i) + "\n";
    return text;
}

// Each item is indented two spaces more than the one before, so the text grows with the square of
// the levels: 1,000 levels give 999,000 spaces and 7,000 other bytes, about 1 MB.
std::string IndentedListItems(std::size_t levels) {
    std::string text;
    for (std::size_t level = 0; level < levels; ++level) text += std::string(2 * level, ' ') + "* item\n";
    return text;
}

// Each element is closed before the next one opens, so this loads the placing of many siblings,
// not the depth of the tree.
std::string Floats(std::size_t count) {
    return Page(Repeated("<div style=\"float:left;width:10px;height:10px\"></div>", count));
}

// Nothing is closed, so each table opens inside the cell before it, and each percentage refers to
// a width that the tables around it decide.
std::string NestedPercentageTables(std::size_t count) {
    return Page(Repeated("<table width=\"100%\"><tr><td width=\"50%\">x", count));
}

// The cases that take little time, run by every test command.
const std::vector<HostileCase>& QuickCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The outcomes are the contract: a row's size may matter, as with the line count, which
    // is exactly one over kMaxMarkdownLines and must be refused. Inputs with zero bytes are made
    // with a count or character by character, since a plain C string would stop at the first zero.
    static const std::vector<HostileCase> cases = {
        {"empty Markdown", Kind::Markdown, [] { return std::string(); }, Outcome::Picture},
        {"NUL-filled Markdown", Kind::Markdown, [] { return std::string(100000, '\0'); }, Outcome::Picture},
        {"a byte-order mark alone", Kind::Markdown, [] { return std::string("\xEF\xBB\xBF"); }, Outcome::Picture},
        {"UTF-16 with its mark", Kind::Markdown, [] { return Utf16LittleEndian("# Title\n\ntext\n", true); },
         Outcome::Picture},
        {"UTF-16 without a mark", Kind::Markdown, [] { return Utf16LittleEndian("# Title\n\ntext\n", false); },
         Outcome::Picture},
        {"invalid UTF-8", Kind::Markdown, [] { return std::string("# \xFF\xFE\xC3\x28 \xE2\x82 x\n\xF0\x28\x8C\xBC"); },
         Outcome::Picture},
        {"100,000 nested quotes", Kind::Markdown, [] { return Repeated(">", 100000) + " deep\n"; }, Outcome::Picture},
        {"50,000 nested spaced quotes", Kind::Markdown, [] { return Repeated("> ", 50000) + "deep\n"; },
         Outcome::Picture},
        {"10,000 nested list items", Kind::Markdown, [] { return Repeated("* ", 10000) + "deep\n"; },
         Outcome::Picture},
        {"1,000 list items nested by indentation", Kind::Markdown, [] { return IndentedListItems(1000); },
         Outcome::Picture},
        {"quotes and lists nested in turn", Kind::Markdown, [] { return Repeated("> 1. ", 20000) + "deep\n"; },
         Outcome::Picture},
        {"an emphasis storm", Kind::Markdown, [] { return Repeated("*a **b ***c _d __e ", 20000) + "\n"; },
         Outcome::Either, true},
        {"40,000 emphasis marks either side of a word", Kind::Markdown,
         [] { return std::string(40000, '*') + "a" + std::string(40000, '*') + "\n"; }, Outcome::Picture},
        {"100,000 open brackets", Kind::Markdown, [] { return Repeated("[", 100000) + "x\n"; }, Outcome::Either},
        {"200,000 paragraphs", Kind::Markdown, [] { return Repeated("a\n\n", 200000); }, Outcome::Either, true},
        {"too many lines", Kind::Markdown, [] { return std::string(kMaxMarkdownLines + 1, '\n'); },
         Outcome::TooLarge},
        {"100,000 nested divisions", Kind::Html, [] { return Page(Repeated("<div>", 100000) + "deep"); },
         Outcome::Picture},
        {"50,000 nested bold italics", Kind::Html, [] { return Page(Repeated("<b><i>", 50000) + "deep"); },
         Outcome::Picture},
        {"10,000 nested HTML list items", Kind::Html, [] { return Page(Repeated("<ul><li>deep", 10000)); },
         Outcome::Either},
        {"50 nested percentage tables", Kind::Html, [] { return NestedPercentageTables(50); }, Outcome::Picture},
        {"2,000 nested tables", Kind::Html, [] { return Page(Repeated("<table><tr><td>", 2000) + "deep"); },
         Outcome::Picture},
        {"a huge colspan and rowspan", Kind::Html,
         [] { return Page("<table><tr><td colspan=\"1000000000\" rowspan=\"1000000000\">x</td></tr></table>"); },
         Outcome::Picture},
        {"sizes of 1e9 pixels", Kind::Html,
         [] { return Page("<div style=\"width:1000000000px;height:1000000000px\"></div>"); }, Outcome::TooLarge},
        {"positions of 1e9 pixels", Kind::Html,
         [] { return Page("<div style=\"position:absolute;left:1000000000px;top:1000000000px\">x</div>"); },
         Outcome::TooLarge},
        {"a declared 30,000 x 30,000 picture", Kind::Html,
         [] { return Page(std::string("<img src=\"") + kHugePngDataUri + "\">x"); }, Outcome::Picture},
        {"a 30,000 x 30,000 picture shown at its size", Kind::Html,
         [] { return Page(std::string("<img width=30000 height=30000 src=\"") + kHugePngDataUri + "\">"); },
         Outcome::TooLarge},
        {"NUL-filled HTML", Kind::Html, [] { return std::string(100000, '\0'); }, Outcome::Picture},
        {"UTF-16 HTML without a mark", Kind::Html, [] { return Utf16LittleEndian(Page("<p>sixteen</p>"), false); },
         Outcome::Picture},
        {"invalid UTF-8 in HTML", Kind::Html, [] { return Page("<p>\xFF\xFE\xC3\x28</p>\xF0\x28"); },
         Outcome::Picture},
    };
    return cases;
}

// The large ones: seconds each.
const std::vector<HostileCase>& LargeCases() {
    static const std::vector<HostileCase> cases = {
        {"a 10-million-character line", Kind::Markdown, [] { return std::string(10000000, 'a') + "\n"; },
         Outcome::Either},
        {"a 50 MB document", Kind::Markdown,
         [] { return Repeated("Some text with *emphasis*, `code` and a [link](x.html) in a line.\n", 750000); },
         Outcome::Either},
        {"100,000 reference links", Kind::Markdown, [] { return ReferenceLinks(100000); }, Outcome::Either},
        {"100,000 floats", Kind::Html, [] { return Floats(100000); }, Outcome::Either},
        {"100,000 columns", Kind::Html, [] { return Page("<table><tr>" + Repeated("<td>x</td>", 100000) + "</table>"); },
         Outcome::Either},
        {"a 50 MB data URI", Kind::Html,
         [] { return Page("<img src=\"data:image/png;base64," + std::string(50000000, 'A') + "\">x"); },
         Outcome::Picture},
    };
    return cases;
}

// Loads the module anew for each test and gives the tests its exports. RequestBudgets builds on
// the same set-up.
class HostileDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = std::make_unique<host::LoadedModule>(testing::BuiltPluginModulePath());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test calls the
        // exports after a failed load.
        ASSERT_TRUE(module_->loaded()) << module_->error();
        picture_ = module_->Get<GetPictureFn>("GetPicture");
        last_failure_ = module_->Get<GetLastFailureFn>("VellisGetLastFailure");
        set_options_ = module_->Get<SetOptionsFn>("VellisSetNextRequestOptions");
    }

    // Sends each case as memory input, times it, then checks either the picture or the failure.
    // The EXPECT checks let the remaining cases run after a mismatch, while a failed ASSERT leaves
    // the loop and drops the rest.
    void Run(const std::vector<HostileCase>& cases) {
        for (const HostileCase& c : cases) {
            if (c.kind == Kind::Html && !testing::EngineLaysOutPages()) continue;
            if (c.long_under_sanitizers && kSanitized) {
                std::fprintf(stderr, "case: %s: left out under the sanitizers\n", c.name);
                continue;
            }
            // Named before it runs, so that a crash shows which case it was.
            std::fprintf(stderr, "case: %s\n", c.name);
            // Held in a named string because the request gets a bare pointer into it; building it
            // here also keeps that work out of the measured time.
            const std::string bytes = c.bytes();
            // Set again before every request, as the options are for the next one only. If they
            // were refused, the input could be taken for the other kind and the outcome would mean
            // nothing, hence the ASSERT.
            ASSERT_EQ(set_options_(c.kind == Kind::Markdown ? "as=markdown" : "as=html", nullptr, 0), 0);
            // Marker values that are neither null nor equal to each other, so a failed request
            // that clears, fills or swaps the slots is noticed below. They are never locked or
            // freed.
            LocalHandle header = reinterpret_cast<LocalHandle>(0x10);
            LocalHandle pixels = reinterpret_cast<LocalHandle>(0x20);
            const Clock::time_point start = Clock::now();
            // The 1 marks the input as memory, not a path, and the length goes with it, so zero
            // bytes inside the document count as content. An empty document is a valid pointer
            // with length 0.
            const int result =
                picture_(bytes.data(), static_cast<intptr_t>(bytes.size()), 1, &header, &pixels, nullptr, 0);
            // Taken before anything else is called, so that only the request itself is measured.
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            char message[512];
            // Asked on the same thread and before the next request, because the module keeps one
            // record per thread and a later request replaces it.
            const int reason = last_failure_(message, sizeof message);
            std::fprintf(stderr, "  %d in %.2f s: %s\n", result, seconds, result == 0 ? "a picture" : message);
            EXPECT_LT(seconds, kBudgetSeconds + kOverrunSeconds) << c.name;
            if (result == 0) {
                EXPECT_NE(c.outcome, Outcome::TooLarge) << c.name;
                BitmapInfoHeader info{};
                // The header is copied while its block is locked; the size check below then works
                // on the copy after the unlock.
                std::memcpy(&info, platform::LockLocalMemory(header), sizeof info);
                platform::UnlockLocalMemory(header);
                // An empty result means the header's dimensions give no usable size, which fails
                // the check too. The block may be larger than needed, but never smaller.
                const auto bytes_needed = DibPixelBytes(info.biWidth, info.biHeight);
                EXPECT_TRUE(bytes_needed && platform::LocalMemorySize(pixels) >= *bytes_needed) << c.name;
                // After a success both blocks belong to the caller. They are freed only now, since
                // the size check above still needs the pixel block.
                platform::FreeLocalMemory(header);
                platform::FreeLocalMemory(pixels);
                continue;
            }
            // Reached only by failed requests, as the success branch ends in continue.
            EXPECT_EQ(result, 8) << c.name;
            EXPECT_NE(c.outcome, Outcome::Picture) << c.name << ": " << message;
            // PageTooLarge is accepted for any failure here, TimedOut only for Either: a case
            // marked TooLarge has to be refused for its size, not merely run out of time.
            EXPECT_TRUE(reason == static_cast<int>(FailureReason::PageTooLarge) ||
                        (c.outcome == Outcome::Either && reason == static_cast<int>(FailureReason::TimedOut)))
                << c.name << ": " << message;
            EXPECT_EQ(header, reinterpret_cast<LocalHandle>(0x10)) << c.name;
            EXPECT_EQ(pixels, reinterpret_cast<LocalHandle>(0x20)) << c.name;
        }
    }

    // The three pointers below come from this module, so it is held for as long as the fixture
    // lives.
    std::unique_ptr<host::LoadedModule> module_;
    GetPictureFn picture_ = nullptr;
    GetLastFailureFn last_failure_ = nullptr;
    SetOptionsFn set_options_ = nullptr;
};

TEST_F(HostileDocuments, EachEndsInAPictureOrInEightWithinTheBudget) { Run(QuickCases()); }

TEST_F(HostileDocuments, LargeOnesEndInAPictureOrInEightWithinTheBudget) {
    // GTEST_SKIP returns from the test, so Run is not reached and the whole table is left out, not
    // single rows as with long_under_sanitizers.
    if (kSanitized) GTEST_SKIP() << "the large documents take too long under the sanitizers";
    Run(LargeCases());
}

// Sends one request with options of the test's choosing, given as lines such as "as=html" and
// "max_seconds=1" joined by a line feed. The slots and the message stay in members, so a test can
// look at them after the call; the next Request overwrites them.
class RequestBudgets : public HostileDocuments {
protected:
    // GetPicture on memory input with the options, as [result, reason].
    std::pair<int, int> Request(const std::string& bytes, const std::string& options) {
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(set_options_(options.c_str(), nullptr, 0), 0);
        // Marked afresh for every call, so that handles from an earlier success cannot be mistaken
        // for something this request wrote.
        header_ = reinterpret_cast<LocalHandle>(0x10);
        pixels_ = reinterpret_cast<LocalHandle>(0x20);
        const int result = picture_(bytes.data(), static_cast<intptr_t>(bytes.size()), 1, &header_, &pixels_, nullptr, 0);
        const int reason = last_failure_(message_, sizeof message_);
        // Frees the picture but leaves the old handle values in the members, so after a success
        // they must not be used again.
        if (result == 0) {
            platform::FreeLocalMemory(header_);
            platform::FreeLocalMemory(pixels_);
        }
        return {result, reason};
    }
    // Tells something only after a failed request; a success replaces both markers with real
    // handles.
    bool SlotsUntouched() const {
        return header_ == reinterpret_cast<LocalHandle>(0x10) && pixels_ == reinterpret_cast<LocalHandle>(0x20);
    }

    LocalHandle header_ = nullptr;
    LocalHandle pixels_ = nullptr;
    char message_[512] = {};
};

// The two budgets lie on either side of the page's 11.4 MiB (2000 x 2000 pixels of 3 bytes): 8
// must refuse it and 16 must let the same page through, which shows that the budget, and not the
// page, caused the refusal.
TEST_F(RequestBudgets, APictureBeyondItsBudgetIsRefusedBeforeItIsMade) {
    // About 2000 x 2000 pixels: 11.4 MiB of them. The first line directs the
    // fake engine; the native one shows it as text.
    const std::string page =
        "fake: scroll=1990x2000\n" + Page("<div style=\"width:1990px;height:1980px\"></div>");
    const auto refused = Request(page, "as=html\nmax_picture_mb=8");
    EXPECT_EQ(refused.first, 8);
    EXPECT_EQ(refused.second, static_cast<int>(FailureReason::PageTooLarge));
    // The message has to name the limit that was set, which shows that the option reached the
    // check.
    EXPECT_NE(std::string(message_).find("MiB, more than the 8 MiB allowed"), std::string::npos) << message_;
    EXPECT_TRUE(SlotsUntouched());
    EXPECT_EQ(Request(page, "as=html\nmax_picture_mb=16").first, 0) << message_;
}

TEST_F(RequestBudgets, TheTimeBudgetEndsARequest) {
    const std::string page = testing::SlowPageHtml();
    // Returns the [result, reason] pair together with the seconds the call took, so both runs
    // below are measured in the same way.
    const auto timed = [&](const char* options) {
        const Clock::time_point start = Clock::now();
        const auto answer = Request(page, options);
        return std::make_pair(answer, std::chrono::duration<double>(Clock::now() - start).count());
    };
    const auto [refused, seconds] = timed("as=html\nmax_seconds=1");
    EXPECT_EQ(refused.first, 8);
    EXPECT_EQ(refused.second, static_cast<int>(FailureReason::TimedOut)) << message_;
    // Only the start is compared, since the rest names the step the request had reached, and that
    // can vary from run to run.
    EXPECT_EQ(std::string(message_).rfind("timed out: ", 0), 0u) << message_;
    EXPECT_TRUE(SlotsUntouched());
    // The same page with time enough runs its layout to the end (and is too
    // large to draw): the budget cut the work short. Measured against it, not
    // against a clock, as the sanitizers and a loaded machine slow both alike.
    // (The fake engine's page would poll for its load a million times.)
    if (!testing::EngineLaysOutPages()) return;
    // 600 seconds is meant to be out of reach, and the reason check confirms it: had this run
    // timed out as well, the comparison of the two times would prove nothing.
    const auto [whole, whole_seconds] = timed("as=html\nmax_seconds=600");
    EXPECT_EQ(whole.second, static_cast<int>(FailureReason::PageTooLarge)) << message_;
    EXPECT_LT(seconds, whole_seconds);
}

}  // namespace
}  // namespace vellis
