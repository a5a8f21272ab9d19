// What the request tests read back: the fake engine's calls of some kinds, in
// their order, and the header block of a picture.
#pragma once

#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fake_control.h"
#include "render/html_engine.h"

namespace vellis::testing {

// The logged calls whose lines start with one of the prefixes.
inline std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes) {
    std::vector<std::string> chosen;
    std::istringstream log(FakeCallLog());
    for (std::string line; std::getline(log, line);) {
        for (const std::string& prefix : prefixes) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                chosen.push_back(line);
                break;
            }
        }
    }
    return chosen;
}

inline BitmapInfoHeader HeaderOf(HLOCAL block) {
    BitmapInfoHeader header;
    std::memcpy(&header, LocalLock(block), sizeof header);
    LocalUnlock(block);
    return header;
}

}  // namespace vellis::testing
