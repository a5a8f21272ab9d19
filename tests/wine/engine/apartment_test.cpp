// COM apartments: hosts ask for pictures on threads that never initialised
// COM, and the engine then enters an apartment for as long as it needs one.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "render/mshtml/com_apartment.h"
#include "tests/wine/engine/fake_engine_fixture.h"
#include "tests/support/created_document.h"

namespace vellis::testing {
namespace {

// A fresh thread starts without an apartment of its own, whatever the test's main thread has.
// Joining before returning lets the work write to the caller's locals by reference and the caller
// read them afterwards without a lock.
void RunOnNewThread(const std::function<void()>& work) {
    std::thread thread(work);
    thread.join();
}

// The apartment that the thread's owner enters before the guard is built.
enum class Before { None, SingleThreaded, MultiThreaded };

// Pairs that starting state with the HRESULT the guard should report.
struct GuardCase {
    const char* name;
    Before before;
    HRESULT result;
};

class ComApartmentGuard : public ::testing::TestWithParam<GuardCase> {};

// The guard leaves only an apartment it entered itself; whatever the thread
// had before is there after the guard, and gone once its owner leaves it.
TEST_P(ComApartmentGuard, LeavesOnlyWhatItEntered) {
    const GuardCase& row = GetParam();
    HRESULT result = E_UNEXPECTED;
    // The starting values are the opposite of what most checks expect, so work that never ran
    // cannot pass the test.
    bool during = false, after_guard = true, after_owner = true;
    RunOnNewThread([&] {
        bool owner = false;
        if (row.before == Before::SingleThreaded) owner = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        if (row.before == Before::MultiThreaded) owner = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        {
            // The inner block ends the guard's life before after_guard is read, while the owner's
            // apartment is still entered.
            mshtml::ScopedComApartment guard;
            result = guard.result();
            during = ThreadHasComApartment();
        }
        after_guard = ThreadHasComApartment();
        // Balances only the owner's own successful call. If the guard had entered once more
        // without leaving, the thread would still have an apartment after this.
        if (owner) CoUninitialize();
        after_owner = ThreadHasComApartment();
    });
    EXPECT_EQ(result, row.result);
    EXPECT_TRUE(during);
    EXPECT_EQ(after_guard, row.before != Before::None);
    EXPECT_FALSE(after_owner);
}

// These are CoInitializeEx's answers to a request for a single-threaded apartment. S_FALSE still
// counts as an entry and has to be balanced, while RPC_E_CHANGED_MODE entered nothing and must not
// be.
const GuardCase kGuardCases[] = {
    {"ThreadWithoutCom", Before::None, S_OK},
    {"ThreadInSingleThreadedApartment", Before::SingleThreaded, S_FALSE},
    {"ThreadInMultithreadedApartment", Before::MultiThreaded, RPC_E_CHANGED_MODE},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComApartmentGuard, ::testing::ValuesIn(kGuardCases),
                         [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

using EngineApartment = FakeEngineTest;

TEST_F(EngineApartment, DocumentOnAThreadWithoutComWorksAndLeavesNoApartment) {
    bool before = true, created = false, during = false, loaded = false, measured = false, after = true;
    PropertyRead state;
    int32_t width = 0;
    RunOnNewThread([&] {
        before = ThreadHasComApartment();
        std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
        created = document != nullptr;
        // Leaving early keeps created false, and the assertion after the thread then stops the
        // test.
        if (!document) return;
        during = ThreadHasComApartment();
        // The first line steers the fake engine: its scroll width of 321 is the number expected
        // from ScrollWidth.
        const std::string page = "fake: scroll=321x123\n<html></html>";
        loaded = document->LoadFromStream(page.data(), static_cast<uint32_t>(page.size())).ok();
        state = document->ReadProperty(L".readyState");
        {
            std::unique_ptr<BodyElement> body = document->GetBody();
            std::unique_ptr<BodyMetrics> metrics = body ? body->GetMetrics() : nullptr;
            measured = metrics && metrics->ScrollWidth(width);
        }
        document.reset();
        after = ThreadHasComApartment();
    });
    EXPECT_FALSE(before);
    ASSERT_TRUE(created);
    EXPECT_TRUE(during);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(state.value, L"complete");
    EXPECT_TRUE(measured);
    EXPECT_EQ(width, 321);
    EXPECT_FALSE(after);
}

// Each part handed out by the document has to hold the apartment itself. COM objects must be
// released inside an apartment, so leaving it with the document would strand the view and the
// body.
TEST_F(EngineApartment, PartsKeepTheApartmentAfterTheDocumentIsGone) {
    bool with_parts = false, measured = false, after = true;
    RunOnNewThread([&] {
        std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
        if (!document) return;
        std::unique_ptr<PageView> view = document->GetView();
        std::unique_ptr<BodyElement> body = document->GetBody();
        document.reset();
        with_parts = ThreadHasComApartment();
        std::unique_ptr<BodyMetrics> metrics = body ? body->GetMetrics() : nullptr;
        int32_t height = 0;
        // Measuring after the document is gone shows that the body still works, not just that the
        // apartment exists.
        measured = metrics && metrics->ScrollHeight(height);
        metrics.reset();
        body.reset();
        // The view is the last part left, so the apartment should end with this line.
        view.reset();
        after = ThreadHasComApartment();
    });
    EXPECT_TRUE(with_parts);
    EXPECT_TRUE(measured);
    EXPECT_FALSE(after);
}

TEST_F(EngineApartment, FailedCreationOnAThreadWithoutComLeavesNoApartment) {
    // Set before the thread starts, so that the creation on it is refused.
    FakeSetDirectives("fake: create-fails");
    bool created = true, after = true;
    RunOnNewThread([&] {
        // The result is a temporary that is gone by the end of this statement, so it cannot hold
        // an apartment when the next line looks.
        created = CreateEngineDocument().ok();
        after = ThreadHasComApartment();
    });
    EXPECT_FALSE(created);
    EXPECT_FALSE(after);
    EXPECT_EQ(FakeCallsStartingWith({"create"}), (std::vector<std::string>{"create refused"}));
}

// Threads in an apartment already (the plug-in's thread attach puts them in
// one) keep exactly the apartment they had.
TEST_F(EngineApartment, ThreadInAnApartmentKeepsItsOwn) {
    bool created = false, after_document = false, after_owner = true;
    RunOnNewThread([&] {
        // Anything but S_OK would mean the thread was not fresh. Returning then leaves created
        // false, which fails the test.
        if (CoInitialize(nullptr) != S_OK) return;
        {
            std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
            created = document != nullptr;
        }
        after_document = ThreadHasComApartment();
        // Balances the thread's own CoInitialize. An entry left over from the document would show
        // as an apartment still present on the next line.
        CoUninitialize();
        after_owner = ThreadHasComApartment();
    });
    EXPECT_TRUE(created);
    EXPECT_TRUE(after_document);
    EXPECT_FALSE(after_owner);
}

}  // namespace
}  // namespace vellis::testing
