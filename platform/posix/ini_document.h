// An INI file held as its lines, for the POSIX profile functions: lookups
// compare section and key names without regard to letter case, and edits touch
// only the line of the key that they set.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellis::platform {

class IniDocument {
public:
    static IniDocument Parse(const std::string& text);
    std::string Serialise() const;

    // The value of the first such key in the first such section, unquoted.
    std::optional<std::string> Find(const std::string& section, const std::string& key) const;

    // Replaces the key's value in place, or adds the key (and the section).
    void Set(const std::string& section, const std::string& key, const std::string& value);

private:
    struct Line {
        std::string text;
        std::string section;  // the section that the line belongs to, or that it opens
        bool is_section_header = false;
        std::optional<std::string> key;  // for key=value lines
    };

    std::vector<Line> lines_;
    std::string line_end_ = "\n";
};

}  // namespace vellis::platform
