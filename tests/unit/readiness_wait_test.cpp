/*
 * Checks the loop that polls a document's state until it is complete, reporting progress and
 * dispatching the thread's messages along the way. The engine's script decides what a state read
 * answers, and its on_state_read hook can change the script or post messages in the middle of a
 * wait. RecordProgress stores its calls through a global pointer to the fixture's list, so SetUp
 * has to set that pointer before a wait starts. Tests then compare the wait's result, the recorded
 * calls and the number of state reads.
 */
#include "render/readiness_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/fake_engine.h"
#include "tests/support/post_message.h"
#include "tests/support/created_document.h"

namespace vellis {
namespace {

struct ProgressCall {
    int step, total;
    intptr_t data;
    // Lets whole lists of calls be compared, so order and count are checked together with the
    // values.
    bool operator==(const ProgressCall& other) const {
        return step == other.step && total == other.total && data == other.data;
    }
};

std::vector<ProgressCall>* g_calls = nullptr;
int g_abort_at_call = 0;  // 1-based call that answers non-zero, 0 for none

int VELLIS_CALL RecordProgress(int step, int total, intptr_t data) {
    // The call is stored first, so the list's size is the 1-based number of the current call when
    // it is compared with g_abort_at_call.
    g_calls->push_back({step, total, data});
    return static_cast<int>(g_calls->size()) == g_abort_at_call ? 1 : 0;
}

class ReadinessWait : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetFakeEngine();
        g_calls = &calls_;
        g_abort_at_call = 0;
        document_ = testing::CreatedDocumentOrNull();
    }
    // The list dies with the fixture, so the global must not go on pointing to it.
    void TearDown() override { g_calls = nullptr; }
    testing::FakeScript& script() { return testing::FakeEngine().script; }
    WaitResult Wait(ProgressCallback callback = RecordProgress) {
        // 77 is an arbitrary value that has to reach the callback unchanged.
        return WaitForDocumentReady(*document_, callback, 77);
    }

    std::vector<ProgressCall> calls_;
    HtmlDocument document_;
};

TEST_F(ReadinessWait, CompleteAtOnce) {
    EXPECT_EQ(Wait(), WaitResult::Ready);
    EXPECT_EQ(calls_, (std::vector<ProgressCall>{{1, 1, 77}}));
    EXPECT_EQ(testing::FakeEngine().state_reads, 1);
}

// A page that never completes ends the wait at the deadline, with the
// progress told up to then; one that completes at once does not look at it.
TEST_F(ReadinessWait, ADeadlineThatPassesEndsTheWait) {
    script().incomplete_polls = 1000000;
    // Already over when the wait begins, yet one state read and one progress call still happen
    // before the wait gives up.
    const Deadline passed = Deadline::After(std::chrono::milliseconds(0));
    EXPECT_EQ(WaitForDocumentReady(*document_, RecordProgress, 77, passed), WaitResult::TimedOut);
    EXPECT_EQ(calls_, (std::vector<ProgressCall>{{0, 1, 77}}));
    script().incomplete_polls = 0;
    calls_.clear();
    EXPECT_EQ(WaitForDocumentReady(*document_, RecordProgress, 77, passed), WaitResult::Ready);
}

TEST_F(ReadinessWait, CompleteInAnyLetterCase) {
    for (const wchar_t* state : {L"COMPLETE", L"Complete", L"cOmPlEtE"}) {
        script().complete_state = state;
        // The three waits share one fixture, so the list is emptied to count each wait's calls
        // alone.
        calls_.clear();
        EXPECT_EQ(Wait(), WaitResult::Ready);
        EXPECT_EQ(calls_.size(), 1u);
    }
}

TEST_F(ReadinessWait, IncompletePollsThenComplete) {
    script().incomplete_polls = 3;
    EXPECT_EQ(Wait(), WaitResult::Ready);
    // An incomplete poll reports step 0 of 1 and the completed one step 1 of 1: three of the first
    // and one of the second, from four reads.
    EXPECT_EQ(calls_, (std::vector<ProgressCall>{{0, 1, 77}, {0, 1, 77}, {0, 1, 77}, {1, 1, 77}}));
    EXPECT_EQ(testing::FakeEngine().state_reads, 4);
}

TEST_F(ReadinessWait, StatesOtherThanCompleteKeepWaiting) {
    script().incomplete_polls = 1;
    script().complete_state = L"interactive";
    script().on_state_read = [&](int poll) {
        // Polls count from 0. Poll 0 is incomplete, poll 1 answers "interactive" and poll 2
        // "complete", which makes three reads.
        if (poll == 2) script().complete_state = L"complete";
    };
    EXPECT_EQ(Wait(), WaitResult::Ready);
    EXPECT_EQ(testing::FakeEngine().state_reads, 3);
}

TEST_F(ReadinessWait, FailedReadEndsWithoutProgress) {
    script().state_read_fails = true;
    EXPECT_EQ(Wait(), WaitResult::StateUnreadable);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ReadinessWait, FailedReadAfterIncompletePolls) {
    script().incomplete_polls = 5;
    // Polls 0 and 1 are incomplete and get reported; the read at poll 2 fails and ends the wait
    // with no further call.
    script().on_state_read = [&](int poll) { script().state_read_fails = poll == 2; };
    EXPECT_EQ(Wait(), WaitResult::StateUnreadable);
    EXPECT_EQ(calls_, (std::vector<ProgressCall>{{0, 1, 77}, {0, 1, 77}}));
}

TEST_F(ReadinessWait, NoStateTextCountsAsReady) {
    // A read that succeeds without a text ends the wait as complete, final progress call included,
    // unlike a read that fails.
    script().state_has_no_value = true;
    EXPECT_EQ(Wait(), WaitResult::Ready);
    EXPECT_EQ(calls_, (std::vector<ProgressCall>{{1, 1, 77}}));
}

TEST_F(ReadinessWait, NoCallbackSamePolls) {
    script().incomplete_polls = 2;
    EXPECT_EQ(Wait(nullptr), WaitResult::Ready);
    EXPECT_EQ(testing::FakeEngine().state_reads, 3);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ReadinessWait, CallbackAbortEndsTheWait) {
    script().incomplete_polls = 10;
    g_abort_at_call = 2;
    EXPECT_EQ(Wait(), WaitResult::Aborted);
    EXPECT_EQ(calls_.size(), 2u);
    // The abort takes effect at once: no third read follows the second call.
    EXPECT_EQ(testing::FakeEngine().state_reads, 2);
}

TEST_F(ReadinessWait, AbortAtTheFinalCall) {
    g_abort_at_call = 1;
    // The page is complete here, but the callback's answer to the last report still wins over
    // Ready.
    EXPECT_EQ(Wait(), WaitResult::Aborted);
}

TEST_F(ReadinessWait, ArrivingMessagesAreAllDispatched) {
    std::vector<int> dispatched;
    script().incomplete_polls = 1;
    script().on_state_read = [&](int poll) {
        if (poll == 0) {
            // i is captured by value because the messages run later, during the wait, when the
            // loop is over.
            for (int i = 0; i < 3; ++i) testing::PostToThisThread([&dispatched, i] { dispatched.push_back(i); });
        }
    };
    EXPECT_EQ(Wait(), WaitResult::Ready);
    EXPECT_EQ(dispatched, (std::vector<int>{0, 1, 2}));
}

TEST_F(ReadinessWait, MessagesPostedWhileDispatchingAreDispatchedToo) {
    std::vector<int> dispatched;
    // Several incomplete polls keep the wait going after poll 0, leaving time for the message that
    // the first one posts.
    script().incomplete_polls = 3;
    script().on_state_read = [&](int poll) {
        if (poll == 0) {
            testing::PostToThisThread([&] {
                dispatched.push_back(1);
                testing::PostToThisThread([&] { dispatched.push_back(2); });
            });
        }
    };
    EXPECT_EQ(Wait(), WaitResult::Ready);
    EXPECT_EQ(dispatched, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vellis
