/*
 * Answers an inherited property from the answers already kept, and otherwise from the element's
 * own style and then its parent, keeping what was found for the next call.
 */
#include "render/litehtml/inherited_lookups.h"

#include <cstring>

namespace vellis::native {

const char* InheritedLookups::LookUp(const litehtml::element& element, const litehtml::style& style, const char* name,
                                     const char* fallback) {
    if (name == nullptr) return fallback;
    const std::size_t length = std::strlen(name);
    const bool keepable = length <= kLongestName;
    if (keepable) {
        for (const Answer& answer : *answers_) {
            // Comparing lengths first keeps a name from matching a longer one that begins with it.
            if (answer.length == length && std::memcmp(answer.name, name, length) == 0) {
                return answer.value != nullptr ? answer.value : fallback;
            }
        }
    }
    const char* value = style.get_property(name);
    if (value == nullptr || litehtml::t_strcasecmp(value, "inherit") == 0) {
        // Asked without a fallback, the parent answers null where no
        // ancestor sets the property; an element without one keeps its own.
        if (const litehtml::element::ptr parent = element.parent()) value = parent->get_style_property(name, true, nullptr);
    }
    if (keepable) {
        Answer& answer = answers_->emplace_back();
        std::memcpy(answer.name, name, length);
        answer.name[length] = '\0';
        answer.length = length;
        // Null is kept as null and not as the fallback, so that a later call for the same name
        // gets the fallback it passes itself.
        answer.value = value;
    }
    return value != nullptr ? value : fallback;
}

}  // namespace vellis::native
