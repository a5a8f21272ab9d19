// A reader of extended dialog templates (DLGTEMPLATEEX and its
// DLGITEMTEMPLATEEX items), for checking the compiled dialog resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellis::testing {

// A name-or-ordinal field: ordinal 0 and an empty name mean "none".
struct NameOrOrdinal {
    uint16_t ordinal = 0;
    std::string name;  // UTF-16 in the template; characters above 0x7f read as '?'
};

struct DialogItem {
    uint32_t help_id = 0;
    uint32_t ex_style = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    int32_t id = 0;
    NameOrOrdinal window_class;
    NameOrOrdinal title;
    uint16_t extra_count = 0;
};

struct DialogTemplate {
    uint16_t version = 0;
    uint16_t signature = 0;
    uint32_t help_id = 0;
    uint32_t ex_style = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal window_class;
    std::string caption;
    // Present when the style has DS_SETFONT.
    uint16_t point_size = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 0;
    std::string typeface;
    std::vector<DialogItem> items;
};

// Reads an extended template from its resource bytes; nullopt when the bytes
// are not an extended template or end early.
std::optional<DialogTemplate> ReadDialogTemplateEx(const void* bytes, std::size_t size);

}  // namespace vellis::testing
