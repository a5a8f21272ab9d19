// Why a request failed, as the module keeps it for the calling thread and as
// the `vellis` command reports it: each reason its own message and exit
// code, while the exports answer the host as they always have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/local_memory.h"
#include "tests/support/failure_setups.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::IsSupportedFn;
using testing::GetPictureFn;
using testing::GetLastFailureFn;
using testing::SetOptionsFn;

// What a program printed, its line ends as on every platform.
std::string Lines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

struct FailureCase {
    const char* name;
    std::string input;
    testing::EngineOff plugin;  // the module to use, and its environment
    std::string option;  // one run option, "key=value" as the module takes it
    int exit_code;
    std::string message;        // what the command prints after "vellis: "
    // What the module answers for the file: GetPicture's result and the
    // reason kept, or, for a name it does not take, IsSupported's 0.
    bool refused_by_name;
    FailureReason reason;
};

TEST(FailureReasons, EachReasonHasItsMessageAndExitCode) {
    testing::TempFolder folder;
    const auto file = [&](const std::string& name, const std::string& bytes) {
        testing::WriteFile(folder / name, bytes);
        return (folder / name).string();
    };
    const testing::EngineOff usual{testing::BuiltPluginModulePath(), {}};
    const std::string absent = (folder / "absent.md").string();
    const std::string picture = file("picture.png", "\x89PNG\r\n\x1a\n");
    const std::string page = file("page.md", "# A page\n");
    const std::string huge = file("huge.html", testing::PageTooLargeHtml());
    const std::string slow = file("slow.html", testing::SlowPageHtml());

    const std::vector<FailureCase> cases = {
        {"missing file", absent, usual, {}, 4, "cannot read '" + absent + "': No such file or directory", false,
         FailureReason::FileUnreadable},
        {"unsupported kind", picture, usual, {}, 5, "not a Markdown or HTML document: " + picture, true,
         FailureReason::UnsupportedKind},
        {"engine cannot start", page, testing::EngineThatCannotStart(), {}, 6, "the HTML engine cannot be started", false,
         FailureReason::EngineUnavailable},
        {"page too large", huge, usual, {}, 7, "page too large: ", false, FailureReason::PageTooLarge},
        {"timed out", slow, usual, "max_seconds=1", 10, "timed out: ", false, FailureReason::TimedOut},
    };

    std::vector<int> exit_codes;
    for (const FailureCase& c : cases) {
        std::vector<std::string> arguments = {"--plugin", c.plugin.plugin_path, "render", c.input, "-o",
                                              (folder / "out.png").string()};
        if (!c.option.empty()) {
            // max_seconds=1 is --max-seconds 1 to the command.
            const std::size_t equals = c.option.find('=');
            std::string name = "--" + c.option.substr(0, equals);
            std::replace(name.begin(), name.end(), '_', '-');
            arguments.insert(arguments.end(), {name, c.option.substr(equals + 1)});
        }
        testing::ProgramRun run = testing::RunProgram(testing::BuiltCommandPath(), arguments, c.plugin.environment);
        run.output = Lines(run.output);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.output;
        EXPECT_EQ(run.output.rfind("vellis: " + c.message, 0), 0u) << c.name << ": " << run.output;
        exit_codes.push_back(run.exit_code);

        const testing::ScopedEnvironment environment(c.plugin.environment);
        const host::LoadedModule module(c.plugin.plugin_path);
        ASSERT_TRUE(module.loaded()) << c.name << ": " << module.error();
        if (c.refused_by_name) {
            EXPECT_EQ(module.Get<IsSupportedFn>("IsSupported")(c.input.c_str(), nullptr), 0) << c.name;
            continue;
        }
        if (!c.option.empty()) {
            ASSERT_EQ(module.Get<SetOptionsFn>("VellisSetNextRequestOptions")(c.option.c_str(), nullptr, 0), 0);
        }
        LocalHandle header = nullptr, pixels = nullptr;
        EXPECT_EQ(module.Get<GetPictureFn>("GetPicture")(c.input.c_str(), 0, 0, &header, &pixels, nullptr, 0), 8)
            << c.name;
        EXPECT_EQ(header, nullptr) << c.name;
        EXPECT_EQ(pixels, nullptr) << c.name;
        char message[512];
        const int reason = module.Get<GetLastFailureFn>("VellisGetLastFailure")(message, sizeof message);
        EXPECT_EQ(reason, static_cast<int>(c.reason)) << c.name;
        // The command prints the module's own message; a time-out's names the
        // step the request had reached, which two runs may not share.
        if (c.reason == FailureReason::TimedOut) {
            EXPECT_EQ(std::string(message).rfind(c.message, 0), 0u) << c.name << ": " << message;
        } else {
            EXPECT_EQ(run.output, "vellis: " + std::string(message) + "\n") << c.name;
        }
    }
    for (std::size_t i = 0; i < exit_codes.size(); ++i) {
        for (std::size_t j = i + 1; j < exit_codes.size(); ++j) {
            EXPECT_NE(exit_codes[i], exit_codes[j]) << cases[i].name << " and " << cases[j].name;
        }
    }
}

TEST(FailureReasons, ASuccessClearsTheThreadsRecordAndACutMessageIsTerminated) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "page.md", "# A page\n");
    const host::LoadedModule module(testing::BuiltPluginModulePath());
    ASSERT_TRUE(module.loaded());
    const auto picture = module.Get<GetPictureFn>("GetPicture");
    const auto last_failure = module.Get<GetLastFailureFn>("VellisGetLastFailure");

    LocalHandle header = nullptr, pixels = nullptr;
    const std::string absent = (folder / "absent.md").string();
    ASSERT_EQ(picture(absent.c_str(), 0, 0, &header, &pixels, nullptr, 0), 8);
    char cut[8];
    std::memset(cut, '#', sizeof cut);
    EXPECT_EQ(last_failure(cut, 5), static_cast<int>(FailureReason::FileUnreadable));
    EXPECT_EQ(std::string(cut, 8), std::string("cann\0###", 8));
    EXPECT_EQ(last_failure(nullptr, 0), static_cast<int>(FailureReason::FileUnreadable));

    const std::string page = (folder / "page.md").string();
    ASSERT_EQ(picture(page.c_str(), 0, 0, &header, &pixels, nullptr, 0), 0);
    char message[64] = "untouched";
    EXPECT_EQ(last_failure(message, sizeof message), 0);
    EXPECT_STREQ(message, "");
    platform::FreeLocalMemory(header);
    platform::FreeLocalMemory(pixels);
}

}  // namespace
}  // namespace vellis
