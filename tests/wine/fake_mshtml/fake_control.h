// The fake HTML engine's control exports, for the tests: what it recorded
// and how its next documents behave (see fake_script.h for the directives).
// Pointers stay valid until the next call of the same export.
#pragma once

#ifdef FAKE_MSHTML_BUILD
#define FAKE_MSHTML_API
#else
#define FAKE_MSHTML_API __declspec(dllimport)
#endif

extern "C" {

// Clears the call log, the directives, the last load and the message count.
// Live references are never reset: they must return to zero by themselves.
FAKE_MSHTML_API void FakeReset();
// Directives for documents created from now on, e.g. "fake: no-persist".
FAKE_MSHTML_API void FakeSetDirectives(const char* directives);
// One line per call made on the fake's objects, each ended by "\n": the
// latest 4,096 calls.
FAKE_MSHTML_API const char* FakeCallLog();
// References held on all fake objects together (documents, bodies, styles).
FAKE_MSHTML_API long FakeLiveReferences();
// Messages posted by documents while "loading" that were dispatched.
FAKE_MSHTML_API long FakeDispatchedMessages();
// The bytes of the last stream load, and the path of the last file load.
FAKE_MSHTML_API const char* FakeLastLoadBytes(int* length);
FAKE_MSHTML_API const wchar_t* FakeLastLoadPath();

}  // extern "C"
