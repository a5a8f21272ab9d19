/*
 * Reads layout cases from text into structs, line by line, tracking whether it is before the first
 * case, inside a page's HTML or among the expected boxes. A name line opens a case, a figures line
 * ends its HTML, and box lines follow until the next name. The first faulty line ends the parse:
 * the cases are dropped and only the error is returned, so callers check the error first.
 */
#include "tests/native/layout_cases.h"

#include <fstream>
#include <sstream>

namespace vellis::testing {
namespace {

// Checked by plain ASCII ranges, whatever the locale. The names also serve as test names, which
// may hold only letters, digits and underscores.
bool IsName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// "-- height 50 width 800 viewport 600 tolerance 1"
bool ParseFigures(const std::string& line, LayoutCase& out) {
    // Skips the two dashes; the caller has already matched the "-- " prefix.
    std::istringstream words(line.substr(2));
    std::string key;
    bool has_height = false;
    bool has_width = false;
    while (words >> key) {
        int value = 0;
        // A key without a whole number after it spoils the line, as does an unknown key below.
        if (!(words >> value)) return false;
        if (key == "height") {
            out.height = value;
            has_height = true;
        } else if (key == "width") {
            out.width = value;
            has_width = true;
        } else if (key == "viewport") {
            out.layout_width = value;
        } else if (key == "tolerance") {
            out.tolerance = value;
        } else {
            return false;
        }
    }
    return has_height && has_width;
}

bool ParseBox(const std::string& line, ExpectedBox& out) {
    std::istringstream words(line);
    std::string rest;
    // The sixth read has to fail: "a 1 2 3" lacks a number, and "a 1 2 3 4 5" has one too many.
    return static_cast<bool>(words >> out.id >> out.x >> out.y >> out.width >> out.height) && !(words >> rest);
}

}  // namespace

LayoutCaseFile ParseLayoutCases(const std::string& text) {
    LayoutCaseFile file;
    enum class Part { None, Html, Boxes } part = Part::None;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        file.cases.clear();
        file.error = "line " + std::to_string(number) + ": " + why;
        return file;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested before the HTML branch, so a page's HTML cannot contain a line starting with "==
        // ".
        if (line.rfind("== ", 0) == 0) {
            LayoutCase next;
            next.name = line.substr(3);
            if (!IsName(next.name)) return fail("a case name is letters, digits and _");
            for (const LayoutCase& earlier : file.cases) {
                if (earlier.name == next.name) return fail("a second case named " + next.name);
            }
            file.cases.push_back(std::move(next));
            part = Part::Html;
        } else if (part == Part::Html && line.rfind("-- ", 0) == 0) {
            if (!ParseFigures(line, file.cases.back())) return fail("expected -- height H width W [viewport V] [tolerance T]");
            part = Part::Boxes;
        } else if (part == Part::Html) {
            std::string& html = file.cases.back().html;
            // The newline goes in front of a line and only once there is text, so blank lines at
            // the start vanish and those further down stay.
            if (!html.empty()) html += '\n';
            html += line;
        } else if (line.empty() || line[0] == '#') {
            continue;
        } else if (part == Part::Boxes) {
            ExpectedBox box;
            if (!ParseBox(line, box)) return fail("expected ID X Y WIDTH HEIGHT");
            file.cases.back().boxes.push_back(std::move(box));
        } else {
            return fail("text before the first case");
        }
    }
    if (part == Part::Html) return fail("the last case has no figures");
    // Drops trailing newlines. For HTML with nothing else in it the search gives npos, and npos +
    // 1 is 0, so the whole string is erased.
    for (LayoutCase& c : file.cases) c.html.erase(c.html.find_last_not_of('\n') + 1);
    return file;
}

LayoutCaseFile ReadLayoutCases(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LayoutCaseFile file;
        file.error = "cannot read " + path;
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLayoutCases(text.str());
}

}  // namespace vellis::testing
