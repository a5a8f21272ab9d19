// A message-only window on the document's thread whose messages the fake
// counts when they are dispatched (FakeDispatchedMessages).
#pragma once

#include <windows.h>

namespace fake {

HWND CreateMessageWindow();
void PostCountedMessage(HWND window);

}  // namespace fake
