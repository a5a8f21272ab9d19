// The pieces the readiness wait is made of, on one thread: the document's
// state read by path, and the thread's message wait and dispatch, which let
// the engine's posted messages through while it is loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_wait.h"
#include "tests/wine/engine/fake_engine_fixture.h"

namespace vellis::testing {
namespace {

using StatePolling = FakeEngineTest;

TEST_F(StatePolling, MessagesPostedWhileLoadingAreDispatchedBetweenPolls) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: loading-polls=2 post-messages=3\n");
    ASSERT_NE(document, nullptr);
    std::vector<std::wstring> states;
    for (int poll = 0; poll < 5; ++poll) {
        const PropertyRead state = document->ReadProperty(L".readyState");
        ASSERT_EQ(state.status, PropertyRead::Status::Value);
        states.push_back(state.value);
        if (state.value == L"complete") break;
        EXPECT_EQ(platform::WaitForThreadMessages(250), platform::MessageWaitResult::Arrived);
        platform::DispatchThreadMessages();
        EXPECT_EQ(FakeDispatchedMessages(), 3 * (poll + 1)) << "poll " << poll;
    }
    EXPECT_EQ(states, (std::vector<std::wstring>{L"loading", L"loading", L"complete"}));
}

}  // namespace
}  // namespace vellis::testing
