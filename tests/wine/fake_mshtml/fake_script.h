// How a fake document behaves, scripted by directives: a line that starts
// with "fake:" followed by words separated by spaces, for example
//   fake: loading-polls=3 post-messages=2 scroll=1000x2500 bands=ff0000:100,00ff00:200 fetch-from=8080
// Directives set before a document is created (FakeSetDirectives) apply from
// its creation; a first line of directives in the loaded bytes or file
// applies from the load on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fake {

struct Band {
    COLORREF colour;
    int height;
};

struct Script {
    bool create_fails = false;       // the class object refuses to make the document
    int loading_polls = 0;           // state reads that still give "loading" after a load
    int post_messages = 0;           // messages posted to the thread at each of those reads
    std::wstring complete_as = L"complete";
    bool state_fails = false;        // reading readyState fails
    bool no_state = false;           // readyState gives an empty variant
    bool no_body = false;            // the document has no body yet
    bool no_element2 = false;        // the body offers no IHTMLElement2
    bool no_scroll = false;          // the scroll size cannot be read
    bool no_oleobject = false;       // no IOleObject
    bool no_persist = false;         // neither IPersistStreamInit nor IPersistFile
    bool no_viewobject = false;      // no IViewObject: nothing can be drawn
    bool load_fails = false;         // Load returns E_FAIL
    bool load_sfalse = false;        // Load returns S_FALSE
    long scroll_width = 640;
    long scroll_height = 480;
    std::vector<Band> bands;         // painted from the top; white below
    // A loopback port the page fetches from when it loads, as MSHTML fetches
    // a page's images, style sheets and frames: unless the client site's
    // download control keeps it offline (DLCTL_FORCEOFFLINE).
    int fetch_port = 0;
};

// Applies the directives of `text` if its first line starts with "fake:".
// Unknown words are ignored.
void ApplyDirectives(const std::string& text, Script& script);

}  // namespace fake
