// Test support: a page laid out by the native engine, and the boxes of its
// elements that carry an id.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace vellis::testing {

struct LaidOutBox {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PageLayout {
    int width = 0;   // the content's size, as the picture would have it
    int height = 0;
    std::map<std::string, LaidOutBox> boxes;  // by id; see native::MarkedBoxes
};

// Loads the page text from memory and lays it out at the width; nothing when
// the engine refuses the page.
std::optional<PageLayout> LayOutPage(const std::string& html, int width = 800);

}  // namespace vellis::testing
