// Pages that refer to the network, as a host renders them: images, style
// sheets, frames and embedded objects on http:, https:, scheme-relative and
// file: addresses of a loopback listener, and not one connection is made to
// it. On Windows the fake engine connects unless the client site's download
// control keeps it offline, as MSHTML fetches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/local_memory.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/plugin_location.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::GetPictureFn;
using testing::SetOptionsFn;

// Every way a page names another resource, at the listener's address.
std::string NetworkPage(int port) {
    const std::string at = "127.0.0.1:" + std::to_string(port);
    // The first line gives the fake engine the listener's port, so its own fetches and the
    // addresses in the markup lead to the same place. The references are spread over links, CSS
    // imports and images, img tags, frames, embedded objects, an SVG inside a data: address and an
    // inline SVG, since a loader may handle these by separate routes.
    return "fake: fetch-from=" + std::to_string(port) + "\n<html><head>\n"
           "<link rel=\"stylesheet\" href=\"http://" + at + "/sheet.css\">\n"
           "<link rel=\"stylesheet\" href=\"https://" + at + "/secure.css\">\n"
           "<link rel=\"stylesheet\" href=\"//" + at + "/relative.css\">\n"
           "<style>@import url(\"http://" + at + "/imported.css\");\n"
           "body { background-image: url(http://" + at + "/background.png) }\n"
           "p { list-style-image: url(https://" + at + "/marker.png) }</style>\n"
           "</head><body><p>text</p>\n"
           "<img src=\"http://" + at + "/a.png\"><img src=\"https://" + at + "/b.png\">"
           "<img src=\"//" + at + "/c.png\"><img src=\"file://" + at + "/d.png\">\n"
           "<iframe src=\"http://" + at + "/frame.html\"></iframe><frame src=\"http://" + at + "/f.html\">\n"
           "<object data=\"http://" + at + "/object.svg\"></object><embed src=\"https://" + at + "/embed.svg\">\n"
           "<img src=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' "
           "xmlns:xlink='http://www.w3.org/1999/xlink' width='10' height='10'><image href='http://" + at +
           "/in-svg.png' width='10' height='10'/><image xlink:href='//" + at + "/x.png' width='5' height='5'/>"
           "<style>@import url(http://" + at + "/svg.css);</style></svg>\">\n"
           "<svg width=\"10\" height=\"10\"><image href=\"http://" + at + "/inline.png\" width=\"10\" height=\"10\"/></svg>\n"
           "</body></html>";
}

std::string NetworkMarkdown(int port) {
    const std::string at = "127.0.0.1:" + std::to_string(port);
    // Markdown reaches a picture by three routes here: inline images, a reference whose address is
    // defined separately under [r], and a raw img tag passed through as HTML.
    return "fake: fetch-from=" + std::to_string(port) + "\n\n# Pictures\n\n![a](http://" + at + "/a.png) ![b](//" + at +
           "/b.png)\n\n[r]: https://" + at + "/r.png\n\n![r][r]\n\n<img src=\"https://" + at + "/c.png\">\n";
}

class NoNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes gtest skip the test body, so the function pointers are not
        // called while they are still null.
        ASSERT_TRUE(listener_.listening());
        module_ = std::make_unique<host::LoadedModule>(testing::BuiltPluginModulePath());
        ASSERT_TRUE(module_->loaded()) << module_->error();
        picture_ = module_->Get<GetPictureFn>("GetPicture");
        set_options_ = module_->Get<SetOptionsFn>("VellisSetNextRequestOptions");
    }

    // A picture of the page, from memory or from a file beside which
    // scheme-relative references resolve to file: addresses.
    int Render(const std::string& bytes, const char* kind, bool from_file) {
        // The kind has to be stated because neither source reveals it by name: memory has no name,
        // and the file is called just "page". The option serves the next request, so it is set
        // again on every call of Render.
        EXPECT_EQ(set_options_((std::string("as=") + kind).c_str(), nullptr, 0), 0);
        LocalHandle header = nullptr, pixels = nullptr;
        int result;
        if (from_file) {
            const std::string path = (folder_ / "page").string();
            testing::WriteFile(path, bytes);
            // With 0 as the third argument the first one is a path and the second an offset; with
            // 1, as below, they are the bytes and their count.
            result = picture_(path.c_str(), 0, 0, &header, &pixels, nullptr, 0);
        } else {
            result = picture_(bytes.data(), static_cast<intptr_t>(bytes.size()), 1, &header, &pixels, nullptr, 0);
        }
        // The caller owns both blocks after a successful request. They start as null, so a request
        // that fills neither slot leads to freeing null and not an uninitialised handle.
        platform::FreeLocalMemory(header);
        platform::FreeLocalMemory(pixels);
        return result;
    }

    // Members are destroyed in reverse order, so the module is unloaded while the listener and the
    // folder still exist. The two function pointers are valid only while module_ stays loaded.
    testing::LoopbackListener listener_;
    testing::TempFolder folder_;
    std::unique_ptr<host::LoadedModule> module_;
    GetPictureFn picture_ = nullptr;
    SetOptionsFn set_options_ = nullptr;
};

// This is the control for the test below: a count of zero proves something only if a real
// connection is counted. Taking the count also resets it, hence 1 and then 0 for a single
// connection.
TEST_F(NoNetwork, TheListenerCountsConnections) {
    ASSERT_TRUE(testing::LoopbackListener::ConnectTo(listener_.port()));
    EXPECT_EQ(listener_.TakeConnections(), 1);
    EXPECT_EQ(listener_.TakeConnections(), 0);
}

TEST_F(NoNetwork, PagesThatReferToTheNetworkMakeNoConnection) {
    const int port = listener_.port();
    const struct {
        const char* name;
        std::string bytes;
        const char* kind;
        bool from_file;
    } cases[] = {
        {"an HTML page from memory", NetworkPage(port), "html", false},
        {"an HTML file", NetworkPage(port), "html", true},
        {"Markdown from memory", NetworkMarkdown(port), "markdown", false},
        {"a Markdown file", NetworkMarkdown(port), "markdown", true},
    };
    for (const auto& c : cases) {
        // A result of 0 shows that the page was really rendered; a refused page would make no
        // connection either and prove nothing.
        EXPECT_EQ(Render(c.bytes, c.kind, c.from_file), 0) << c.name;
        // The count is taken after each row, so a connection is charged to the page that made it
        // and does not spill into the next.
        EXPECT_EQ(listener_.TakeConnections(), 0) << c.name;
    }
}

}  // namespace
}  // namespace vellis
