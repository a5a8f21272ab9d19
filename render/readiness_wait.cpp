/*
 * Alternates between reading the document's state and dispatching the thread's messages, since
 * loading can depend on those messages, until the state is complete, unreadable or without a
 * value, the host aborts or time runs out.
 */
#include "render/readiness_wait.h"

#include <cwctype>

#include "platform/message_wait.h"

namespace vellis {
namespace {

bool IsComplete(const std::wstring& state) {
    const wchar_t expected[] = L"complete";
    // The array counts its terminating null: 9 - 1 = 8 characters. Equal lengths also keep the
    // index below within both texts.
    if (state.size() != sizeof expected / sizeof expected[0] - 1) return false;
    for (std::size_t i = 0; i < state.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(state[i])) != static_cast<wint_t>(expected[i])) return false;
    }
    return true;
}

}  // namespace

WaitResult WaitForDocumentReady(EngineDocument& document, ProgressCallback callback, intptr_t data,
                                const Deadline& deadline) {
    for (;;) {
        const PropertyRead state = document.ReadProperty(L".readyState");
        if (state.status == PropertyRead::Status::Failed) return WaitResult::StateUnreadable;
        if (state.status == PropertyRead::Status::NoValue || IsComplete(state.value)) break;

        if (platform::WaitForThreadMessages(kReadyPollTimeoutMs) != platform::MessageWaitResult::TimedOut) {
            platform::DispatchThreadMessages();
        }
        // Asked before the deadline is checked, so an abort wins when both fall in the same round.
        if (callback && callback(0, 1, data) != 0) return WaitResult::Aborted;
        if (deadline.Passed()) return WaitResult::TimedOut;
    }
    if (callback && callback(1, 1, data) != 0) return WaitResult::Aborted;
    return WaitResult::Ready;
}

}  // namespace vellis
