/*
 * Turns a line of directives into fields of a Script. ApplyDirectives checks the prefix and splits
 * the line, ApplyWord handles one word, and ApplyBands parses the list of bands. Only fields that
 * are named change, so several calls on one script add up, with later values replacing earlier
 * ones.
 */
#include "fake_script.h"

#include <cstdlib>
#include <sstream>

namespace fake {
namespace {

void ApplyBands(const std::string& value, Script& script) {
    // A new list replaces the old one instead of extending it.
    script.bands.clear();
    std::istringstream list(value);
    std::string band;
    while (std::getline(list, band, ',')) {
        const size_t colon = band.find(':');
        // An entry without a colon is skipped and the rest still count.
        if (colon == std::string::npos) continue;
        const unsigned long rgb = std::strtoul(band.substr(0, colon).c_str(), nullptr, 16);
        const int height = std::atoi(band.substr(colon + 1).c_str());
        // "ff0000:100" gives red 0xFF, green 0, blue 0 and height 100; RGB is needed because a
        // COLORREF keeps red in its lowest byte.
        script.bands.push_back({RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), height});
    }
}

void ApplyWord(const std::string& word, Script& script) {
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    // A word without "=" is all key with an empty value, which suits the plain flags.
    const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    if (key == "create-fails") script.create_fails = true;
    else if (key == "loading-polls") script.loading_polls = std::atoi(value.c_str());
    else if (key == "post-messages") script.post_messages = std::atoi(value.c_str());
    else if (key == "complete-as") script.complete_as.assign(value.begin(), value.end());
    else if (key == "state-fails") script.state_fails = true;
    else if (key == "no-state") script.no_state = true;
    else if (key == "no-body") script.no_body = true;
    else if (key == "no-element2") script.no_element2 = true;
    else if (key == "no-scroll") script.no_scroll = true;
    else if (key == "no-oleobject") script.no_oleobject = true;
    else if (key == "no-persist") script.no_persist = true;
    else if (key == "no-viewobject") script.no_viewobject = true;
    else if (key == "load-fails") script.load_fails = true;
    else if (key == "load-sfalse") script.load_sfalse = true;
    else if (key == "fetch-from") script.fetch_port = std::atoi(value.c_str());
    else if (key == "scroll") {
        const size_t x = value.find('x');
        // "1000x2500" gives width 1000 and height 2500; without an "x" both sizes stay as they
        // were.
        if (x != std::string::npos) {
            script.scroll_width = std::atol(value.substr(0, x).c_str());
            script.scroll_height = std::atol(value.substr(x + 1).c_str());
        }
    } else if (key == "bands") ApplyBands(value, script);
}

}  // namespace

void ApplyDirectives(const std::string& text, Script& script) {
    static const std::string kPrefix = "fake:";
    // The prefix must be the very first characters; content with anything before it is an ordinary
    // page.
    if (text.compare(0, kPrefix.size(), kPrefix) != 0) return;
    const size_t end = text.find_first_of("\r\n");
    std::istringstream words(text.substr(kPrefix.size(), end == std::string::npos ? std::string::npos
                                                                                   : end - kPrefix.size()));
    std::string word;
    while (words >> word) ApplyWord(word, script);
}

}  // namespace fake
