/*
 * Decodes the resource bytes of an extended dialog template into plain structs.
 * ReadDialogTemplateEx walks the block once, front to back, through a Reader that holds the
 * current offset and a failure flag. Fields carry no tags, so the order of the reads is the
 * format, and a read moved or dropped shifts everything after it. A failed read yields zero and
 * makes later reads yield zero too, so the flag needs checking at a few points instead of after
 * each field.
 */
#include "tests/wine/dialog_template.h"

#include <cstring>

namespace vellis::testing {
namespace {

constexpr uint32_t kSetFontStyle = 0x40;  // DS_SETFONT

// Reads little-endian fields from a bounded block; any read past the end
// makes the reader fail.
class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool ok() const { return ok_; }

    template <typename T>
    T Read() {
        T value{};
        // Subtracting cannot wrap, because offset_ never passes size_. Comparing what remains also
        // avoids an overflow that adding to the offset could cause.
        if (!ok_ || size_ - offset_ < sizeof(T)) {
            ok_ = false;
            return value;
        }
        // Copying the bytes avoids a misaligned access: the block gives no alignment for T at this
        // offset.
        std::memcpy(&value, bytes_ + offset_, sizeof(T));
        offset_ += sizeof(T);
        return value;
    }

    std::string ReadText() {
        std::string text;
        while (ok_) {
            const uint16_t unit = Read<uint16_t>();
            if (!ok_ || unit == 0) break;
            // Works per UTF-16 unit, so a surrogate pair becomes two question marks.
            text += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        return text;
    }

    NameOrOrdinal ReadNameOrOrdinal() {
        NameOrOrdinal field;
        const uint16_t first = Read<uint16_t>();
        if (first == 0xFFFF) {
            field.ordinal = Read<uint16_t>();
        } else if (first != 0) {
            // The first unit is already consumed as the possible marker, so it is put back in
            // front of the rest.
            field.name = std::string(1, first < 0x80 ? static_cast<char>(first) : '?') + ReadText();
        }
        return field;
    }

    void Skip(std::size_t count) {
        if (size_ - offset_ < count) ok_ = false;
        else offset_ += count;
    }

    // Items start on 32-bit boundaries from the start of the template.
    void AlignTo4() { Skip((4 - offset_ % 4) % 4); }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<DialogTemplate> ReadDialogTemplateEx(const void* bytes, std::size_t size) {
    Reader in(static_cast<const unsigned char*>(bytes), size);
    DialogTemplate dialog;
    dialog.version = in.Read<uint16_t>();
    dialog.signature = in.Read<uint16_t>();
    // These two values mark the extended layout; anything else is rejected before its fields are
    // misread.
    if (!in.ok() || dialog.version != 1 || dialog.signature != 0xFFFF) return std::nullopt;
    dialog.help_id = in.Read<uint32_t>();
    dialog.ex_style = in.Read<uint32_t>();
    dialog.style = in.Read<uint32_t>();
    const uint16_t item_count = in.Read<uint16_t>();
    dialog.x = in.Read<int16_t>();
    dialog.y = in.Read<int16_t>();
    dialog.cx = in.Read<int16_t>();
    dialog.cy = in.Read<int16_t>();
    dialog.menu = in.ReadNameOrOrdinal();
    dialog.window_class = in.ReadNameOrOrdinal();
    dialog.caption = in.ReadText();
    if (dialog.style & kSetFontStyle) {
        dialog.point_size = in.Read<uint16_t>();
        dialog.weight = in.Read<uint16_t>();
        dialog.italic = in.Read<uint8_t>();
        dialog.charset = in.Read<uint8_t>();
        dialog.typeface = in.ReadText();
    }
    // Checking ok() here stops a truncated block from adding up to 65535 empty items.
    for (uint16_t i = 0; i < item_count && in.ok(); ++i) {
        in.AlignTo4();
        DialogItem item;
        item.help_id = in.Read<uint32_t>();
        item.ex_style = in.Read<uint32_t>();
        item.style = in.Read<uint32_t>();
        item.x = in.Read<int16_t>();
        item.y = in.Read<int16_t>();
        item.cx = in.Read<int16_t>();
        item.cy = in.Read<int16_t>();
        item.id = in.Read<int32_t>();
        item.window_class = in.ReadNameOrOrdinal();
        item.title = in.ReadNameOrOrdinal();
        item.extra_count = in.Read<uint16_t>();
        // The extra bytes are stepped over so that the next item is found.
        in.Skip(item.extra_count);
        dialog.items.push_back(item);
    }
    if (!in.ok()) return std::nullopt;
    return dialog;
}

}  // namespace vellis::testing
