// Picture requests through the real plug-in module's exports, with the fake
// HTML engine registered as the platform's document class: the results, the
// engine calls in their order, and every reference released when a request
// ends.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_control.h"
#include "plugin/plugin_interface.h"
#include "render/html_engine.h"
#include "tests/support/plugin_location.h"
#include "tests/wine/request_checks.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using GetPictureInfoFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, PictureInfo*);
using GetPictureFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                       ProgressCallback, intptr_t);

using testing::CallsStartingWith;

// Tells by trying to enter an apartment. S_OK means that this call created it, so there was none;
// S_FALSE means that there was one already, and a failure such as RPC_E_CHANGED_MODE that the
// thread is in another kind. Both success codes need a matching CoUninitialize, a failure must not
// have one, and so the thread is left as it was found.
bool ThreadHasComApartment() {
    const HRESULT probe = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(probe)) CoUninitialize();
    return probe != S_OK;
}

struct ProgressCall {
    int step, total;
    intptr_t data;
    bool operator==(const ProgressCall& o) const { return step == o.step && total == o.total && data == o.data; }
};
// Global because the callback is a plain function pointer; SetUp clears it for each test.
std::vector<ProgressCall> g_calls;
// Counts from one: with 2 the second call of Record asks to stop. 0 never matches, since the list
// already holds the current call when it is compared.
int g_abort_at = 0;

int VELLIS_CALL Record(int step, int total, intptr_t data) {
    g_calls.push_back({step, total, data});
    return static_cast<int>(g_calls.size()) == g_abort_at ? 1 : 0;
}

// A copy of the plug-in in a folder of its own, loaded on the main thread,
// which is in a single-threaded apartment as a host's window thread is.
class PluginRequests : public ::testing::Test {
protected:
    // The apartment must be this thread's first, hence S_OK and not just success: S_FALSE would
    // mean that an earlier test left one behind.
    void SetUp() override {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        FakeReset();
        g_calls.clear();
        g_abort_at = 0;
        Load();
    }
    // The module is unloaded before the count, so that what it holds until then is released, and
    // before the thread leaves its apartment.
    void TearDown() override {
        Free();
        module_.reset();
        EXPECT_EQ(FakeLiveReferences(), 0) << FakeCallLog();
        FakeReset();
        CoUninitialize();
    }
    void Load() {
        const auto path = folder_ / testing::PluginModuleFileName();
        // A test may load the plug-in a second time; the copy from the first time is then used
        // again instead of failing the copy.
        std::filesystem::copy_file(testing::BuiltPluginModulePath(), path,
                                   std::filesystem::copy_options::skip_existing);
        module_ = std::make_unique<host::LoadedModule>(path.string());
        ASSERT_TRUE(module_->loaded());
        picture_ = module_->Get<GetPictureFn>("GetPicture");
        info_ = module_->Get<GetPictureInfoFn>("GetPictureInfo");
    }
    void Free() {
        // LocalFree accepts null, so tests that received no picture can end here as well.
        LocalFree(header_);
        LocalFree(pixels_);
        header_ = pixels_ = nullptr;
    }
    // The handles go straight into header_ and pixels_. A second successful call without Free
    // between them would lose the blocks of the first.
    int PictureOf(const std::string& html, ProgressCallback progress = nullptr, intptr_t data = 0) {
        return picture_(html.data(), static_cast<intptr_t>(html.size()), 1, &header_, &pixels_, progress, data);
    }
    BitmapInfoHeader Header() const { return testing::HeaderOf(header_); }

    // Declared before module_ and so destroyed after it, because Windows does not delete the file
    // of a module that is still loaded.
    testing::TempFolder folder_;
    std::unique_ptr<host::LoadedModule> module_;
    GetPictureFn picture_ = nullptr;
    GetPictureInfoFn info_ = nullptr;
    HLOCAL header_ = nullptr;
    HLOCAL pixels_ = nullptr;
};

// The first drawing at 800x600 comes before the size is read, and the final one uses the size
// measured. Its extent is 1000 * 2540 / 96 = 26458.3 and 2500 * 2540 / 96 = 66145.8, rounded to
// 26458x66146.
TEST_F(PluginRequests, DrawsTheMeasuredPageInTheRequiredOrder) {
    ASSERT_EQ(PictureOf("fake: scroll=1000x2500 bands=ff0000:100,00ff00:200\n<html><body></body></html>"), 0);
    EXPECT_EQ(CallsStartingWith({"put", "SetExtent", "Draw", "get_body", "get_scroll"}),
              (std::vector<std::string>{"put borderWidth=0", "put overflow=hidden", "SetExtent 21167x15875",
                                        "Draw 0,0,800,600 on 800x600", "get_body", "get_scrollWidth",
                                        "get_scrollHeight", "SetExtent 26458x66146",
                                        "Draw 0,0,1000,2500 on 1000x2500"}));

    const BitmapInfoHeader header = Header();
    // Just the header: a bitmap of 24 bits per pixel needs no colour table behind it.
    EXPECT_EQ(LocalSize(header_), 40u);
    EXPECT_EQ(header.biWidth, 1000);
    EXPECT_EQ(header.biHeight, 2500);
    EXPECT_EQ(header.biBitCount, 24);
    // 3 bytes for each of 1000 pixels is already a multiple of four, so the rows have no padding.
    const std::size_t stride = 3000;
    ASSERT_EQ(LocalSize(pixels_), stride * 2500);
    const auto* pixels = static_cast<const uint8_t*>(LocalLock(pixels_));
    auto pixel = [&](int row_from_top, int column) {
        // Rows are stored bottom up: row 0 from the top begins at 2499 * stride.
        const uint8_t* at = pixels + (2500 - 1 - row_from_top) * stride + 3 * column;
        return std::vector<int>{at[2], at[1], at[0]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0}));
    // Row 150 lies below the red band, and column 999 is the last one, so this also checks the far
    // end of a row. The row at 2499 is past both bands and stays white.
    EXPECT_EQ(pixel(150, 999), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(2499, 0), (std::vector<int>{255, 255, 255}));
    LocalUnlock(pixels_);
}

TEST_F(PluginRequests, MarkdownReachesTheEngineAsOnePageWithItsTerminator) {
    const std::string path = (folder_ / "notes.md").string();
    testing::WriteFile(path, "# Title\r\n");
    ASSERT_EQ(picture_(path.c_str(), 0, 0, &header_, &pixels_, nullptr, 0), 0);
    int length = 0;
    const char* bytes = FakeLastLoadBytes(&length);
    // The page has 40 characters and the terminator is the 41st byte. The length is given because
    // a string built from the pointer alone would stop before the null.
    EXPECT_EQ(std::string(bytes, length), std::string("<html><body><h1>Title</h1></body></html>\0", 41));
}

TEST_F(PluginRequests, HtmlFileIsLoadedByPath) {
    const std::string path = (folder_ / "page.html").string();
    testing::WriteFile(path, "fake: scroll=10x20\n<html></html>");
    // For a file the second argument is the offset at which its data starts. This file is shorter
    // than 100 bytes and is still drawn, so the offset has no effect on an HTML file loaded by its
    // path.
    ASSERT_EQ(picture_(path.c_str(), 100, 0, &header_, &pixels_, nullptr, 0), 0);
    const std::wstring loaded = FakeLastLoadPath();
    // Narrows the path unit by unit, which is exact for plain ASCII paths.
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), path);
    EXPECT_EQ(Header().biWidth, 10);
    EXPECT_EQ(Header().biHeight, 20);
}

TEST_F(PluginRequests, InfoAgreesWithThePicture) {
    const std::string html = "fake: scroll=700x3000\n<html></html>";
    PictureInfo info{};
    ASSERT_EQ(info_(html.data(), static_cast<intptr_t>(html.size()), 1, &info), 0);
    EXPECT_EQ(info.width, 700);
    EXPECT_EQ(info.height, 3000);
    EXPECT_EQ(info.colorDepth, 24);
    // Checked here as well as in TearDown, so that the information call alone must release what it
    // took.
    EXPECT_EQ(FakeLiveReferences(), 0);
    ASSERT_EQ(PictureOf(html), 0);
    EXPECT_EQ(Header().biWidth, info.width);
    EXPECT_EQ(Header().biHeight, info.height);
}

// Each of the three loading polls reports 0 of 1, and the end reports 1 of 1. Two messages posted
// at each poll make 3 * 2 = 6 dispatched. The value 99 must come back unchanged in each call.
TEST_F(PluginRequests, ProgressWhileLoadingWithMessagesDispatched) {
    ASSERT_EQ(PictureOf("fake: loading-polls=3 post-messages=2\n<html></html>", Record, 99), 0);
    EXPECT_EQ(g_calls, (std::vector<ProgressCall>{{0, 1, 99}, {0, 1, 99}, {0, 1, 99}, {1, 1, 99}}));
    EXPECT_EQ(FakeDispatchedMessages(), 6);
}

// The second report asks to stop while the page would go on loading for more polls. The result is
// 1, not the 8 of a failure, and no handles are stored.
TEST_F(PluginRequests, AbortByCallbackEndsWithOne) {
    g_abort_at = 2;
    EXPECT_EQ(PictureOf("fake: loading-polls=10\n<html></html>", Record, 0), 1);
    EXPECT_EQ(header_, nullptr);
    EXPECT_EQ(pixels_, nullptr);
    EXPECT_EQ(FakeLiveReferences(), 0);
}

struct FailureCase {
    const char* name;
    const char* directives;
};

class PluginRequestFailures : public PluginRequests, public ::testing::WithParamInterface<FailureCase> {};

// The directives are set from outside the page and hold for both requests below. Either export
// must return 8 and leave its output as it was.
TEST_P(PluginRequestFailures, GiveEightAndHoldNothing) {
    FakeSetDirectives(GetParam().directives);
    LocalHandle header = reinterpret_cast<LocalHandle>(0x10), pixels = reinterpret_cast<LocalHandle>(0x20);
    const std::string html = "<html><body></body></html>";
    EXPECT_EQ(picture_(html.data(), static_cast<intptr_t>(html.size()), 1, &header, &pixels, nullptr, 0), 8);
    EXPECT_EQ(header, reinterpret_cast<LocalHandle>(0x10));
    EXPECT_EQ(pixels, reinterpret_cast<LocalHandle>(0x20));
    PictureInfo info;
    // With all bytes set to 0x5A, an untouched width reads as 0x5A5A5A5A; a width set to 0 would
    // be noticed.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(info_(html.data(), static_cast<intptr_t>(html.size()), 1, &info), 8);
    EXPECT_EQ(info.width, 0x5A5A5A5A);
    EXPECT_EQ(FakeLiveReferences(), 0) << FakeCallLog();
}

// The name of a case becomes the end of the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PluginRequestFailures,
                         ::testing::Values(FailureCase{"CreateFails", "fake: create-fails"},
                                           FailureCase{"NoPersistence", "fake: no-persist"},
                                           FailureCase{"LoadFails", "fake: load-fails"},
                                           FailureCase{"NoBody", "fake: no-body"},
                                           FailureCase{"NoElement2", "fake: no-element2"},
                                           FailureCase{"NoScrollSize", "fake: no-scroll"},
                                           FailureCase{"NoOleObject", "fake: no-oleobject"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A thread that already ran when the plug-in was loaded gets no thread-attach
// call and so no COM apartment; hosts call the plug-in on such threads.
class OlderThread {
public:
    // Returns once the thread runs, so that its start (and the attach calls
    // that the loader makes then) lies before anything loaded afterwards.
    OlderThread() : thread_([this] { Run(); }) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return running_; });
    }
    ~OlderThread() {
        // An empty function is the sign to stop. The join must follow, since destroying a thread
        // that can still be joined ends the process.
        Post(nullptr);
        thread_.join();
    }
    // Returns only after the work has run, so the work may refer to the caller's local variables.
    // There is one slot for work, so calls must not overlap.
    void RunAndWait(std::function<void()> work) {
        Post(std::move(work));
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return !work_pending_; });
    }

private:
    void Post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = std::move(work);
        work_pending_ = true;
        // Set after the move into work_, since it is the stored function that tells whether this
        // is work or the sign to stop.
        stop_ = !work_;
        ready_.notify_all();
    }
    void Run() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = true;
        }
        done_.notify_all();
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [&] { return work_pending_; });
            if (stop_) return;
            std::function<void()> work = std::move(work_);
            // The lock is released while the work runs and taken again before work_pending_
            // changes, so that the waiting caller cannot miss the change.
            lock.unlock();
            work();
            lock.lock();
            work_pending_ = false;
            done_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_, done_;
    std::function<void()> work_;
    bool work_pending_ = false;
    bool stop_ = false;
    bool running_ = false;
    // Must stay the last member: members are initialised in the order of declaration, and Run uses
    // the mutex, the conditions and the flags at once.
    std::thread thread_;
};

TEST_F(PluginRequests, ThreadWithoutComWorksAndIsLeftWithout) {
    // The plug-in loaded by SetUp has to be gone, or the thread would start with it present and
    // get its attach call. The null handle proves that it was really unloaded.
    module_.reset();
    ASSERT_EQ(GetModuleHandleA(testing::PluginModuleFileName().c_str()), nullptr);
    OlderThread older;  // starts before the plug-in is loaded again
    Load();
    // The starting values are the opposite of what is expected, so work that never ran fails the
    // test.
    bool had_apartment = true, has_apartment_after = true;
    int result = -2;
    older.RunAndWait([&] {
        had_apartment = ThreadHasComApartment();
        const std::string html = "fake: scroll=50x60\n<html></html>";
        result = picture_(html.data(), static_cast<intptr_t>(html.size()), 1, &header_, &pixels_, nullptr, 0);
        has_apartment_after = ThreadHasComApartment();
    });
    EXPECT_FALSE(had_apartment);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(has_apartment_after);
    EXPECT_EQ(Header().biHeight, 60);
}

// The counterpart of the test above: here the plug-in is loaded first, and its thread-attach call
// gives the new thread an apartment before the thread's own function runs.
TEST_F(PluginRequests, ThreadsStartedAfterLoadGetAnApartment) {
    bool has_apartment = false;
    std::thread([&] { has_apartment = ThreadHasComApartment(); }).join();
    EXPECT_TRUE(has_apartment);
}

}  // namespace
}  // namespace vellis
