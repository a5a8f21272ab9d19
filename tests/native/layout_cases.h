// Small pages with the layout a browser gives them, read from a case file
// (tests/native/layout_cases.txt; bench/layout_cases.py measures and
// rewrites its numbers with headless Chromium):
//
//   == Name                 a case: the name is letters, digits and _
//   <p id="a">text</p>      the page's HTML, as many lines as it takes
//   -- height 50 width 800 [viewport V] [tolerance T]
//   a 8 8 784 18            id, x, y, width and height of a marked box
//
// Lines starting with # outside a page's HTML are comments. `height` and
// `width` are the page's scroll size, `viewport` the layout width (800 when
// left out); `tolerance` the pixels by which each number may differ (0 when
// left out).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellis::testing {

struct ExpectedBox {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

struct LayoutCase {
    std::string name;
    std::string html;
    int layout_width = 800;
    int height = 0;
    int width = 0;
    int tolerance = 0;
    std::vector<ExpectedBox> boxes;
};

// The cases of the file, or an error message naming the faulty line.
struct LayoutCaseFile {
    std::vector<LayoutCase> cases;
    std::string error;
};

LayoutCaseFile ParseLayoutCases(const std::string& text);
LayoutCaseFile ReadLayoutCases(const std::string& path);

}  // namespace vellis::testing
