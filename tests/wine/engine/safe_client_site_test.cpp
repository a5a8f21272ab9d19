// The client site that keeps untrusted pages from running anything.
#include <windows.h>
#include <mshtmdid.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/loopback_listener.h"
#include "tests/wine/engine/fake_engine_fixture.h"

namespace vellis::testing {
namespace {

using SafeClientSite = FakeEngineTest;

// Builds the log entry expected for the download flags, so that the tests compare the whole flag
// set: a flag added or dropped on either side changes the text. The entry takes 20 characters,
// eight hex digits and the terminator, 29 of the 64 bytes.
std::string DownloadControlLine() {
    const unsigned long flags = DLCTL_DLIMAGES | DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS |
                                DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_FRAMEDOWNLOAD | DLCTL_NO_BEHAVIORS |
                                DLCTL_NO_CLIENTPULL | DLCTL_FORCEOFFLINE | DLCTL_SILENT;
    char line[64];
    std::snprintf(line, sizeof line, "ambient DLCONTROL=0x%08lx", flags);
    return line;
}

TEST_F(SafeClientSite, IsAttachedBeforeLoadingAndAnswersTheAmbientProperties) {
    // The fake asks the site's ambient properties when it loads, as MSHTML does.
    std::unique_ptr<EngineDocument> document = LoadedDocument("<html></html>");
    ASSERT_NE(document, nullptr);
    // The order is the point: the site is set before InitNew, and its answers are logged ahead of
    // the load entry. The 13 bytes are the length of "<html></html>".
    EXPECT_EQ(FakeCallsStartingWith({"create", "SetClientSite", "InitNew", "ambient", "Load"}),
              (std::vector<std::string>{"create", "SetClientSite site", "InitNew", DownloadControlLine(),
                                        "ambient SILENT=true", "ambient USERMODE=true", "Load stream 13 bytes"}));
}

// The file need not exist, since only the question put to the site during the load matters here.
TEST_F(SafeClientSite, AnswersFileLoadsToo) {
    std::unique_ptr<EngineDocument> document = NewDocument();
    ASSERT_NE(document, nullptr);
    // Whatever the load answers, the site has been asked what it allows.
    static_cast<void>(document->LoadFromFile("Z:\\nonexistent\\page.html"));
    EXPECT_EQ(FakeCallsStartingWith({"ambient DLCONTROL"}), (std::vector<std::string>{DownloadControlLine()}));
}

TEST_F(SafeClientSite, IsDetachedBeforeTheDocumentIsReleased) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("<html></html>");
    ASSERT_NE(document, nullptr);
    // Empties the log of creation and loading, so that the unfiltered comparison below sees just
    // the teardown. A further call, or a release before the site is cleared, would fail it.
    FakeReset();
    document.reset();
    EXPECT_EQ(FakeCalls(), (std::vector<std::string>{"SetClientSite null", "document released"}));
}

TEST_F(SafeClientSite, DocumentWithoutOleObjectStillLoads) {
    // The directive is passed at creation because the site is attached before loading; in the
    // page's first line it would come too late to prevent that.
    std::unique_ptr<EngineDocument> document = NewDocument("fake: no-oleobject");
    ASSERT_NE(document, nullptr);
    const std::string page = "<html></html>";
    EXPECT_TRUE(document->LoadFromStream(page.data(), static_cast<uint32_t>(page.size())));
    EXPECT_EQ(FakeCallsStartingWith({"SetClientSite", "ambient"}), (std::vector<std::string>{"ambient: no site"}));
}

// The fake fetches from the port its directives name, as MSHTML fetches a
// page's resources, unless the site keeps it offline.
TEST_F(SafeClientSite, KeepsTheEngineOffTheNetwork) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.listening());
    // The newline ends the directives; the port is known only once the listener is up.
    const std::string page = "fake: fetch-from=" + std::to_string(listener.port()) + "\n<html></html>";
    {
        // The control case: with no site to keep it offline, the fake must connect once. Without
        // this, the zero at the end could just mean that the fake never fetches.
        std::unique_ptr<EngineDocument> document = NewDocument("fake: no-oleobject");
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->LoadFromStream(page.data(), static_cast<uint32_t>(page.size())));
    }
    EXPECT_EQ(listener.TakeConnections(), 1) << "without a site the fake goes online";
    {
        // The same page with the site attached. The block destroys the document before the
        // connections are counted.
        std::unique_ptr<EngineDocument> document = LoadedDocument(page);
        ASSERT_NE(document, nullptr);
    }
    EXPECT_EQ(listener.TakeConnections(), 0);
}

}  // namespace
}  // namespace vellis::testing
