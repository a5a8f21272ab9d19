/*
 * Tells whether a font-family value is the one name monospace, in either case; null and longer
 * lists give false.
 */
#include "render/litehtml/monospace_element.h"

#include "base/text_helpers.h"
#include "render/litehtml/font_families.h"

namespace vellis::native {

bool IsGenericMonospaceOnly(const char* families) {
    if (families == nullptr) return false;
    const std::vector<std::string> names = SplitFamilyList(families);
    return names.size() == 1 && EqualsIgnoringAsciiCase(names[0], "monospace");
}

}  // namespace vellis::native
