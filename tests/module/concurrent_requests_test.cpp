// Hosts that decode on several threads: eight threads asking the module for
// pictures at once, of pages in many font sizes and faces, each picture equal
// to the one a single thread gets. VELLIS_THREAD_SECONDS sets how long the
// threads run (a few seconds by default; the long run takes minutes),
// VELLIS_THREADS how many there are (8).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/local_memory.h"
#include "render/dib_layout.h"
#include "render/html_engine.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::GetPictureFn;
using testing::GetLastFailureFn;

// VELLIS_THREAD_SECONDS and VELLIS_THREADS, or the defaults.
double FromEnvironment(const char* name, double default_value) {
    const char* text = std::getenv(name);
    const double value = text != nullptr ? std::atof(text) : 0;
    return value > 0 ? value : default_value;
}

// Pages whose text comes in many sizes, weights, styles and faces: every
// thread then makes and drops fonts all the time.
std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    const char* const families[] = {"serif", "sans-serif", "monospace", "DejaVu Sans", "Liberation Serif"};
    for (int page = 0; page < 12; ++page) {
        std::string html = "<html><body>";
        for (int size = 6 + page; size < 80; size += 7) {
            html += "<p style=\"font-size:" + std::to_string(size) + "px;font-family:" + families[(page + size) % 5] +
                    (size % 3 == 0 ? ";font-weight:bold" : "") + (size % 4 == 0 ? ";font-style:italic" : "") +
                    "\">Page " + std::to_string(page) + " at " + std::to_string(size) +
                    " px: the quick brown fox jumps over the lazy dog, " + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E" +
                    " <u>underlined</u> <s>struck</s> <code>code()</code></p>";
        }
        pages.push_back(html + "</body></html>");
    }
    pages.push_back("# Markdown\n\n*emphasis* **strong** `code`\n\n> quoted\n\n1. one\n2. two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n");
    return pages;
}

// A picture's header and pixels, copied out of its blocks.
struct Picture {
    int result = -1;
    std::vector<uint8_t> bytes;
    std::string failure;
    bool operator==(const Picture& other) const { return result == other.result && bytes == other.bytes; }
};

Picture Request(GetPictureFn picture, GetLastFailureFn last_failure, const std::string& page) {
    Picture got;
    LocalHandle header = nullptr, pixels = nullptr;
    got.result = picture(page.data(), static_cast<intptr_t>(page.size()), 1, &header, &pixels, nullptr, 0);
    if (got.result != 0) {
        char message[256];
        last_failure(message, sizeof message);
        got.failure = message;
        return got;
    }
    BitmapInfoHeader info{};
    std::memcpy(&info, platform::LockLocalMemory(header), sizeof info);
    platform::UnlockLocalMemory(header);
    const std::size_t size = DibPixelBytes(info.biWidth, info.biHeight).value_or(0);
    got.bytes.assign(reinterpret_cast<const uint8_t*>(&info), reinterpret_cast<const uint8_t*>(&info) + sizeof info);
    const auto* bits = static_cast<const uint8_t*>(platform::LockLocalMemory(pixels));
    got.bytes.insert(got.bytes.end(), bits, bits + size);
    platform::UnlockLocalMemory(pixels);
    platform::FreeLocalMemory(header);
    platform::FreeLocalMemory(pixels);
    return got;
}

TEST(ConcurrentRequests, EightThreadsGetThePicturesOneThreadGets) {
    const host::LoadedModule module(testing::BuiltPluginModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    const auto picture = module.Get<GetPictureFn>("GetPicture");
    const auto last_failure = module.Get<GetLastFailureFn>("VellisGetLastFailure");

    const std::vector<std::string> pages = Pages();
    std::vector<Picture> expected;
    for (const std::string& page : pages) {
        expected.push_back(Request(picture, last_failure, page));
        ASSERT_EQ(expected.back().result, 0) << expected.back().failure;
    }

    constexpr int kLeastRequests = 3;
    const int thread_count = static_cast<int>(FromEnvironment("VELLIS_THREADS", 8));
    const double seconds = FromEnvironment("VELLIS_THREAD_SECONDS", 4);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::atomic<long> requests{0};
    std::atomic<long> differences{0};
    std::mutex first_difference_lock;
    std::string first_difference;
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            // Each thread goes through the pages in an order of its own, and makes at least
            // kLeastRequests whatever the time, so that a slow machine still runs them side by side.
            std::size_t i = static_cast<std::size_t>(t);
            for (int made = 0; made < kLeastRequests || std::chrono::steady_clock::now() < end; ++made, i += 1 + t) {
                const std::size_t page = i % pages.size();
                const Picture got = Request(picture, last_failure, pages[page]);
                ++requests;
                if (!(got == expected[page])) {
                    ++differences;
                    const std::lock_guard<std::mutex> hold(first_difference_lock);
                    if (first_difference.empty()) {
                        first_difference = "page " + std::to_string(page) + " on thread " + std::to_string(t) + ": " +
                                           (got.result != 0 ? got.failure : "other pixels");
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::printf("%ld requests on %d threads in %.0f s (%.1f a second), %ld different\n", requests.load(), thread_count,
                seconds, requests.load() / seconds, differences.load());
    EXPECT_EQ(differences.load(), 0) << first_difference;
}

}  // namespace
}  // namespace vellis
