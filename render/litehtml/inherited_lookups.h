// Inherited style properties, answered once per element while its
// descendants parse their styles. litehtml 0.6 answers an inherited property
// by asking the element's own style (a map keyed by strings) and, where the
// element does not set it, its parent in turn: each word and each element of
// a paragraph walks every ancestor again for text-transform, white-space,
// line-height, the font's four properties and the rest. While an element's
// styles and its subtree's are parsed no ancestor's style changes (litehtml
// reads the style attribute at the start of an element's own parse, which
// PrepareElementFont does for ours before the lookups open), so the answers
// an element gives then can be kept for that time and dropped after it.
// Outside that time every lookup is litehtml's own.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <litehtml/litehtml.h>

namespace vellis::native {

class InheritedLookups {
public:
    // Keeps answers for as long as it lives, then drops them.
    class Open {
    public:
        explicit Open(InheritedLookups& lookups) : lookups_(lookups) {
            lookups_.answers_ = std::make_unique<std::vector<Answer>>();
        }
        ~Open() { lookups_.answers_.reset(); }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        InheritedLookups& lookups_;
    };

    bool open() const { return answers_ != nullptr; }

    // litehtml's answer for an inherited property of `element`, whose own
    // style is `style`: the value it sets, else (where it sets none or
    // "inherit") its parent's answer, else `fallback`. Only while open.
    const char* LookUp(const litehtml::element& element, const litehtml::style& style, const char* name,
                       const char* fallback);

private:
    // Property names are short; a longer one is answered without being kept.
    static constexpr std::size_t kLongestName = 39;

    struct Answer {
        char name[kLongestName + 1];
        std::size_t length;
        const char* value;  // in the style of this element or an ancestor; null: none sets it
    };

    // Every element has one: a pointer, set only while open.
    std::unique_ptr<std::vector<Answer>> answers_;
};

}  // namespace vellis::native
