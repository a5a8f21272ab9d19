// Tests of the Windows engine against the fake HTML engine (fake_mshtml),
// which the test fixture fake_mshtml registers as CLSID_HTMLDocument's
// server in the private Wine prefix.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fake_control.h"
#include "render/html_engine.h"
#include "tests/support/created_document.h"

namespace vellis::testing {

// The fake's call log, one entry per call.
inline std::vector<std::string> FakeCalls() {
    std::vector<std::string> calls;
    std::istringstream log(FakeCallLog());
    std::string line;
    while (std::getline(log, line)) calls.push_back(line);
    return calls;
}

// The calls whose text starts with one of the prefixes, in their order.
inline std::vector<std::string> FakeCallsStartingWith(const std::vector<std::string>& prefixes) {
    std::vector<std::string> chosen;
    for (const std::string& call : FakeCalls()) {
        for (const std::string& prefix : prefixes) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                chosen.push_back(call);
                break;
            }
        }
    }
    return chosen;
}

// Whether the calling thread is in a COM apartment; leaves it as it was.
inline bool ThreadHasComApartment() {
    const HRESULT probe = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(probe)) CoUninitialize();
    return probe != S_OK;
}

// The main test thread is in a single-threaded apartment during each test,
// as on a thread that the plug-in initialised at thread attach. Every test
// must end with all the fake's references released.
class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        FakeReset();
    }
    void TearDown() override {
        EXPECT_EQ(FakeLiveReferences(), 0) << FakeCallLog();
        FakeReset();
        CoUninitialize();
    }

    // A new document whose behaviour from creation on follows `directives`.
    static std::unique_ptr<EngineDocument> NewDocument(const char* directives = "") {
        FakeSetDirectives(directives);
        std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
        EXPECT_NE(document, nullptr) << "is the fake engine registered (test fixture fake_mshtml)?";
        return document;
    }

    // A new document loaded from `content`, whose first line may hold directives.
    static std::unique_ptr<EngineDocument> LoadedDocument(const std::string& content,
                                                          const char* directives = "") {
        std::unique_ptr<EngineDocument> document = NewDocument(directives);
        if (document) {
            EXPECT_TRUE(document->LoadFromStream(content.data(), static_cast<uint32_t>(content.size())));
        }
        return document;
    }
};

}  // namespace vellis::testing
