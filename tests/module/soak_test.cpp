// A long run in one process, as a viewer that stays open for a day: the
// module's memory and open handles stay where they were after the first
// pictures. VELLIS_SOAK_REQUESTS sets how many requests the run makes (1,000
// by default; the long run makes 10,000).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/local_memory.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tests/support/process_usage.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::GetPictureFn;
using testing::GetPictureInfoFn;

constexpr std::size_t kGrowthAllowed = 5 << 20;

// Pages of the kinds a viewer meets: Markdown, HTML with a style sheet, a
// table, an embedded picture and an SVG one, and one that fails.
std::vector<std::string> Pages() {
    return {
        "# Notes\n\nSome *emphasis*, **strength** and `code`.\n\n* one\n* two\n\n> a quote\n\n"
        "| a | b |\n|---|---|\n| 1 | 2 |\n",
        "<html><head><style>p { color: #336; font: 14px serif } td { border: 1px solid }</style></head><body>"
        "<h1>Title</h1><p>Text <b>bold</b> <i>italic</i> <a href=\"x\">link</a></p>"
        "<table><tr><td>a</td><td>b</td></tr></table></body></html>",
        "<html><body><img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVQI12P4"
        "//8/AAX+Av7czFnnAAAAAElFTkSuQmCC\" width=40 height=20><svg width=30 height=30><circle cx=15 cy=15 r=10 "
        "fill=red /><text x=2 y=20>svg</text></svg></body></html>",
        "<html><body><div style=\"width:100000px;height:100000px\"></div></body></html>",
    };
}

std::size_t Requests() {
    const char* text = std::getenv("VELLIS_SOAK_REQUESTS");
    const long count = text != nullptr ? std::atol(text) : 0;
    return count > 0 ? static_cast<std::size_t>(count) : 1000;
}

TEST(Soak, MemoryAndHandlesStayFlatOverManyRequests) {
    const host::LoadedModule module(testing::BuiltPluginModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    const auto picture = module.Get<GetPictureFn>("GetPicture");
    const auto info = module.Get<GetPictureInfoFn>("GetPictureInfo");
    const std::vector<std::string> pages = Pages();
    auto request = [&](std::size_t i) {
        const std::string& page = pages[i % pages.size()];
        if (i % 5 == 4) {
            PictureInfo record;
            info(page.data(), static_cast<intptr_t>(page.size()), 1, &record);
            return;
        }
        LocalHandle header = nullptr, pixels = nullptr;
        if (picture(page.data(), static_cast<intptr_t>(page.size()), 1, &header, &pixels, nullptr, 0) == 0) {
            platform::FreeLocalMemory(header);
            platform::FreeLocalMemory(pixels);
        }
    };

    // The libraries' caches fill during the first requests.
    const std::size_t warm_up = 200;
    for (std::size_t i = 0; i < warm_up; ++i) request(i);
    const std::size_t memory_before = testing::ProcessMemoryBytes();
    const std::optional<std::size_t> handles_before = testing::OpenHandles();

    const std::size_t requests = Requests();
    for (std::size_t i = 0; i < requests; ++i) request(warm_up + i);
    const std::size_t memory_after = testing::ProcessMemoryBytes();
    const std::optional<std::size_t> handles_after = testing::OpenHandles();

    const long long growth = static_cast<long long>(memory_after) - static_cast<long long>(memory_before);
    std::printf("%zu requests: memory %.1f MB to %.1f MB (%+.1f KB, %+.3f KB a request), handles %s to %s\n",
                requests, memory_before / 1048576.0, memory_after / 1048576.0, growth / 1024.0,
                growth / 1024.0 / static_cast<double>(requests),
                handles_before ? std::to_string(*handles_before).c_str() : "uncounted",
                handles_after ? std::to_string(*handles_after).c_str() : "uncounted");
    EXPECT_EQ(handles_after, handles_before);
#if defined(VELLIS_SANITIZED)
    // The sanitizer keeps freed memory in quarantine: the process grows by design.
    GTEST_SKIP() << "memory growth is not measured under the sanitizers";
#endif
    EXPECT_LT(growth, static_cast<long long>(kGrowthAllowed));
}

}  // namespace
}  // namespace vellis
