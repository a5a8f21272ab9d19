/*
 * Reads a page's markup once, front to back, and cuts out tags that would nest elements or tables
 * too deeply, lowers large colspan and rowspan values and counts the elements.
 * StructureFilter::Run goes from one '<' to the next; ReadMarkup skips comments and raw text and
 * hands tags to StartTag and EndTag, which keep a stack of open elements modelled on the tree
 * builder's. Edits are written to out_ in page order, with copied_ marking how far the page has
 * been dealt with, so TakeResult must follow Run. A page that needs no edit is passed on without
 * being copied.
 */
#include "render/litehtml/structure_limits.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

// How far down the open elements an end tag, or a start tag that ends
// others, looks: the tree builder's scopes seldom reach further, and the
// scan must stay short on pages with thousands of elements open.
constexpr std::size_t kLongestSearch = 1024;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What the tree builder does with an element, as far as nesting goes.
enum Trait : unsigned {
    kVoid = 1u << 0,              // has no end tag and holds nothing
    kRawText = 1u << 1,           // holds text up to its own end tag
    kClosesParagraph = 1u << 2,   // its start tag ends an open paragraph
    kSpecial = 1u << 3,           // stops the search for an open list item
    kTablePart = 1u << 4,         // belongs to the nearest table
    // h1 to h6: the start tag of one ends another that is the innermost open element.
    kHeading = 1u << 5,
    kBoundsScope = 1u << 6,       // where a search for an element in scope stops
    kBoundsTableScope = 1u << 7,  // where a search for a table part stops
    kForeign = 1u << 8,           // svg, math: inside them "/>" closes
    kMerged = 1u << 9,            // html, head, body: merged into those the tree has
};

struct KnownElement {
    std::string_view name;
    unsigned traits;
};

// Sorted by name.
constexpr KnownElement kKnownElements[] = {
    {"a", 0},
    {"address", kClosesParagraph},
    {"applet", kSpecial | kBoundsScope},
    {"area", kVoid},
    {"article", kClosesParagraph | kSpecial},
    {"aside", kClosesParagraph | kSpecial},
    {"base", kVoid},
    {"basefont", kVoid},
    {"bgsound", kVoid},
    {"blockquote", kClosesParagraph | kSpecial},
    {"body", kMerged | kSpecial},
    {"br", kVoid},
    {"button", kSpecial},
    {"caption", kTablePart | kSpecial | kBoundsScope},
    {"center", kClosesParagraph | kSpecial},
    {"col", kVoid | kTablePart},
    {"colgroup", kTablePart | kSpecial},
    {"dd", kClosesParagraph | kSpecial},
    {"details", kClosesParagraph | kSpecial},
    {"dialog", kClosesParagraph},
    {"dir", kClosesParagraph | kSpecial},
    {"div", kClosesParagraph},
    {"dl", kClosesParagraph | kSpecial},
    {"dt", kClosesParagraph | kSpecial},
    {"embed", kVoid},
    {"fieldset", kClosesParagraph | kSpecial},
    {"figcaption", kClosesParagraph | kSpecial},
    {"figure", kClosesParagraph | kSpecial},
    {"footer", kClosesParagraph | kSpecial},
    {"form", kClosesParagraph | kSpecial},
    {"frame", kVoid},
    {"frameset", kMerged},
    {"h1", kClosesParagraph | kSpecial | kHeading},
    {"h2", kClosesParagraph | kSpecial | kHeading},
    {"h3", kClosesParagraph | kSpecial | kHeading},
    {"h4", kClosesParagraph | kSpecial | kHeading},
    {"h5", kClosesParagraph | kSpecial | kHeading},
    {"h6", kClosesParagraph | kSpecial | kHeading},
    {"head", kMerged},
    {"header", kClosesParagraph | kSpecial},
    {"hgroup", kClosesParagraph | kSpecial},
    {"hr", kVoid | kClosesParagraph},
    {"html", kMerged | kSpecial | kBoundsScope | kBoundsTableScope},
    {"iframe", kRawText},
    {"image", kVoid},
    {"img", kVoid},
    {"input", kVoid},
    {"keygen", kVoid},
    {"li", kClosesParagraph | kSpecial},
    {"link", kVoid},
    {"listing", kClosesParagraph | kSpecial},
    {"main", kClosesParagraph | kSpecial},
    {"marquee", kSpecial | kBoundsScope},
    {"math", kForeign},
    {"menu", kClosesParagraph | kSpecial},
    {"meta", kVoid},
    {"nav", kClosesParagraph | kSpecial},
    {"noembed", kRawText},
    {"noframes", kRawText},
    {"object", kSpecial | kBoundsScope},
    {"ol", kClosesParagraph | kSpecial},
    {"p", kClosesParagraph},
    {"param", kVoid},
    {"plaintext", kClosesParagraph},
    {"pre", kClosesParagraph | kSpecial},
    {"script", kRawText},
    {"section", kClosesParagraph | kSpecial},
    {"select", kSpecial},
    {"source", kVoid},
    {"style", kRawText},
    {"summary", kClosesParagraph | kSpecial},
    {"svg", kForeign},
    {"table", kSpecial | kBoundsScope | kBoundsTableScope},
    {"tbody", kTablePart | kSpecial},
    {"td", kTablePart | kSpecial | kBoundsScope},
    {"template", kSpecial | kBoundsScope | kBoundsTableScope},
    {"textarea", kRawText},
    {"tfoot", kTablePart | kSpecial},
    {"th", kTablePart | kSpecial | kBoundsScope},
    {"thead", kTablePart | kSpecial},
    {"title", kRawText},
    {"tr", kTablePart | kSpecial},
    {"track", kVoid},
    {"ul", kClosesParagraph | kSpecial},
    {"wbr", kVoid},
    {"xmp", kRawText | kClosesParagraph},
};

// The strict comparison rejects duplicate names as well as wrong order, so a bad entry stops the
// build instead of making lookups miss.
constexpr bool SortedByName() {
    for (std::size_t i = 1; i < std::size(kKnownElements); ++i) {
        if (!(kKnownElements[i - 1].name < kKnownElements[i].name)) return false;
    }
    return true;
}
static_assert(SortedByName(), "the known elements are looked up by halving");

// Expects a lower-case name. An unknown name gets 0: it ends no paragraph and bounds no scope, but
// still takes a level of nesting.
unsigned TraitsOf(std::string_view name) {
    const auto found = std::lower_bound(std::begin(kKnownElements), std::end(kKnownElements), name,
                                        [](const KnownElement& known, std::string_view key) { return known.name < key; });
    return found != std::end(kKnownElements) && found->name == name ? found->traits : 0;
}

enum class Scope { Default, Button, ListItem, Table, Ruby };

// Answers whether a search that has reached this element must stop there. A button, for instance,
// shields a paragraph around it from a new paragraph inside it, and a ul keeps a stray </li> in it
// from ending the outer item. A td does not bound the table scope, so a new tr can find the row
// around an open cell.
bool BoundsScope(const std::string& name, unsigned traits, Scope scope) {
    switch (scope) {
        case Scope::Table:
            return (traits & kBoundsTableScope) != 0;
        case Scope::Ruby:
            return name == "ruby" || (traits & kBoundsTableScope) != 0;
        case Scope::Button:
            return name == "button" || (traits & kBoundsScope) != 0;
        case Scope::ListItem:
            return name == "ol" || name == "ul" || (traits & kBoundsScope) != 0;
        case Scope::Default:
            break;
    }
    return (traits & kBoundsScope) != 0;
}

// The scope in which an end tag looks for its element.
Scope ScopeOfEndTag(const std::string& name, unsigned traits) {
    if (name == "p") return Scope::Button;
    if (name == "li") return Scope::ListItem;
    if (name == "table" || (traits & kTablePart) != 0) return Scope::Table;
    return Scope::Default;
}

// Positions are offsets into the page. A tag cut off by the page's end has the page's size as its
// end, so the character before `end` need not be '>'.
struct Tag {
    std::size_t begin = 0;  // at '<'
    std::size_t end = 0;    // after '>'
    std::size_t name_end = 0;
    std::string name;  // lower case
    unsigned traits = 0;
    bool self_closing = false;
};

// An element whose tags are left out stays on the stack too, so that its end tag can be matched
// and left out with it.
struct OpenElement {
    std::string name;
    unsigned traits;
    bool kept;  // its start tag stays in the page
};

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class StructureFilter {
public:
    StructureFilter(const std::string& page, const StructureLimits& limits) : page_(page), limits_(limits) {}

    // ReadMarkup's answer lies past the '<' it was given, so the loop moves on even over a '<'
    // that begins no tag.
    bool Run() {
        std::size_t at = 0;
        while (at < page_.size()) {
            const std::size_t open = page_.find('<', at);
            CountTextRuns(at, open == std::string::npos ? page_.size() : open);
            if (open == std::string::npos) break;
            at = ReadMarkup(open);
        }
        return changed_;
    }

    std::size_t elements() const { return elements_; }

    std::string TakeResult() {
        Copy(page_.size());
        return std::move(out_);
    }

private:
    // Reads what starts at '<' and answers where reading goes on.
    std::size_t ReadMarkup(std::size_t open) {
        const std::size_t size = page_.size();
        const std::size_t next = open + 1;
        if (next >= size) return size;
        if (page_.compare(open, 4, "<!--") == 0) return CommentEnd(open + 4);
        // Doctypes and processing instructions run to the first '>', without regard to quotes.
        if (page_[next] == '!' || page_[next] == '?') return After('>', next);
        const bool end_tag = page_[next] == '/';
        const std::size_t name_begin = end_tag ? next + 1 : next;
        if (name_begin >= size) return size;
        if (!IsAsciiLetter(page_[name_begin])) {
            // "</ x>" is a comment to the tokenizer; "<" and "</>" are text or nothing.
            return end_tag && page_[name_begin] != '>' ? After('>', name_begin) : name_begin;
        }
        Tag tag;
        tag.begin = open;
        std::size_t name_end = name_begin;
        while (name_end < size && !IsAsciiSpace(page_[name_end]) && page_[name_end] != '/' && page_[name_end] != '>') {
            tag.name += AsciiLower(page_[name_end]);
            ++name_end;
        }
        tag.name_end = name_end;
        tag.traits = TraitsOf(tag.name);
        tag.end = TagEnd(name_end);
        // For "<br/>" at offset 0, name_end is 3 and end is 5, so the slash at 3 counts. The first
        // test rules out a tag that the page's end cut off; the second keeps the look back from
        // reaching into the name.
        tag.self_closing = page_[tag.end - 1] == '>' && tag.end - 2 >= name_end && page_[tag.end - 2] == '/';
        if (end_tag) {
            EndTag(tag);
            return tag.end;
        }
        if (tag.name == "plaintext") return size;  // the rest is text
        StartTag(tag);
        // Skipping raw text keeps a '<' inside a script or style from being read as a tag.
        return (tag.traits & kRawText) != 0 ? RawTextEnd(tag.name, tag.end) : tag.end;
    }

    // litehtml makes an element of each word and each run of spaces.
    void CountTextRuns(std::size_t from, std::size_t to) {
        bool in_space = false;
        bool in_word = false;
        for (std::size_t at = from; at < to; ++at) {
            const bool space = IsAsciiSpace(page_[at]);
            // Counts at the start of a run: "two  words" adds three, a word, a run of spaces and a
            // word. Both flags start false, so text after a tag begins a new run even within a
            // word.
            if (space ? !in_space : !in_word) ++elements_;
            in_space = space;
            in_word = !space;
        }
    }

    // Without the character, whatever was begun takes up the rest of the page.
    std::size_t After(char c, std::size_t from) const {
        const std::size_t found = page_.find(c, from);
        return found == std::string::npos ? page_.size() : found + 1;
    }

    // `from` lies just past "<!--", so it is at most the page's size, a position that compare()
    // still accepts.
    std::size_t CommentEnd(std::size_t from) const {
        // "<!-->" and "<!--->" are whole comments.
        if (page_.compare(from, 1, ">") == 0) return from + 1;
        if (page_.compare(from, 2, "->") == 0) return from + 2;
        const std::size_t found = page_.find("-->", from);
        return found == std::string::npos ? page_.size() : found + 3;
    }

    // After the '>' that ends a tag; quoted attribute values may hold '>'.
    std::size_t TagEnd(std::size_t from) const {
        const std::size_t size = page_.size();
        std::size_t at = from;
        while (at < size) {
            const char c = page_[at];
            if (c == '>') return at + 1;
            ++at;
            // A quote opens a value only after '='. So `<a title="x>y">` ends at its second '>',
            // while a stray quote elsewhere does not hide the '>' that ends the tag.
            if (c != '=') continue;
            while (at < size && IsAsciiSpace(page_[at])) ++at;
            if (at < size && (page_[at] == '"' || page_[at] == '\'')) {
                const std::size_t close = page_.find(page_[at], at + 1);
                if (close == std::string::npos) return size;
                at = close + 1;
            }
        }
        return size;
    }

    // After the end tag that closes raw text, or the page's end.
    std::size_t RawTextEnd(const std::string& name, std::size_t from) const {
        const std::size_t size = page_.size();
        // Steps over whole end tags that do not match: "</scripts>" does not close a script, as
        // the name must be followed by a space, '/', '>' or the page's end. The end tag found is
        // consumed here and does not reach EndTag, in keeping with StartTag, which does not push
        // raw text elements.
        for (std::size_t at = page_.find("</", from); at != std::string::npos; at = page_.find("</", at + 2)) {
            const std::size_t name_at = at + 2;
            // Later matches lie nearer the end still, so the name could not fit there either.
            if (name_at + name.size() > size) break;
            const bool same = StartsWithIgnoringAsciiCase(std::string_view(page_).substr(name_at), name);
            const std::size_t after = name_at + name.size();
            if (same && (after == size || IsAsciiSpace(page_[after]) || page_[after] == '/' || page_[after] == '>')) {
                return TagEnd(after);
            }
        }
        return size;
    }

    void StartTag(const Tag& tag) {
        if ((tag.traits & kMerged) != 0) return;
        ++elements_;
        // Must come before the limits are tested, since it can free a level. With a depth of 2,
        // the second item of "<ul><li>a<li>b" first ends the open one, kept_ falls from 2 to 1,
        // and the new item stays.
        EndImpliedElements(tag);
        if ((tag.traits & kRawText) != 0) return;  // a leaf, whose text is skipped
        const bool in_left_out_table = (tag.traits & kTablePart) != 0 && NearestTableIsLeftOut();
        // These hold nothing and are not pushed, so they take no level and the depth limit does
        // not touch them; a col still goes when its table does.
        if ((tag.traits & kVoid) != 0 || (tag.self_closing && foreign_ > 0)) {
            if (in_left_out_table) LeaveOut(tag);
            return;
        }
        const bool table = tag.name == "table";
        // Left-out elements do not add to kept_, so once the depth is reached further elements are
        // left out until a kept one closes. kept_tables_ counts the tables open now: it limits
        // nesting, not tables that follow one another. With a limit of 1, a table inside a cell
        // loses its own tag and those of its rows and cells, while their text stays.
        const bool kept = !in_left_out_table && kept_ < limits_.depth && !(table && kept_tables_ >= limits_.tables);
        if (!kept) {
            LeaveOut(tag);
        } else if (tag.name == "td" || tag.name == "th") {
            // Reached for kept cells alone: a tag that has been left out lies behind copied_ and
            // cannot be edited again.
            LimitSpans(tag);
        }
        open_.push_back({tag.name, tag.traits, kept});
        ++open_names_[tag.name];
        if (kept) {
            ++kept_;
            if (table) ++kept_tables_;
        }
        if ((tag.traits & kForeign) != 0) ++foreign_;
    }

    void EndTag(const Tag& tag) {
        // StartTag does not push such elements, so there is nothing to close.
        if ((tag.traits & (kMerged | kVoid)) != 0) return;
        const std::optional<std::size_t> found = FindOpen({tag.name}, ScopeOfEndTag(tag.name, tag.traits));
        if (!found) return;  // a stray end tag, which the tree builder ignores as well
        // Read before CloseThrough, which removes the entry.
        const bool kept = open_[*found].kept;
        // Closes the elements opened inside it as well: "</b>" after "<b><i>" ends both, and a
        // later "</i>" then finds nothing and is passed over.
        CloseThrough(*found);
        // An end tag shares the fate of its start tag; left in alone, it could close some other
        // element in the tree builder.
        if (!kept) LeaveOut(tag);
    }

    // The open elements that a start tag ends before it opens its own.
    void EndImpliedElements(const Tag& tag) {
        const std::string& name = tag.name;
        if ((tag.traits & kClosesParagraph) != 0) CloseInScope({"p"}, Scope::Button);
        // Looks at the innermost element alone, so a heading with another element open inside it
        // is not ended.
        if ((tag.traits & kHeading) != 0 && !open_.empty() && (open_.back().traits & kHeading) != 0) {
            CloseThrough(open_.size() - 1);
        }
        if (name == "li") CloseOpenItem({"li"});
        if (name == "dd" || name == "dt") CloseOpenItem({"dd", "dt"});
        // The option goes first: in "<optgroup><option><optgroup>" the open group becomes the
        // innermost element only once its option is closed.
        if (name == "option" || name == "optgroup") CloseIfCurrent("option");
        if (name == "optgroup") CloseIfCurrent("optgroup");
        // Closes the cells open in that row along with it. Table scope stops at the nearest table,
        // so a row of an inner table leaves the outer table's row open.
        if (name == "tr") CloseInScope({"tr"}, Scope::Table);
        if (name == "td" || name == "th") CloseInScope({"td", "th"}, Scope::Table);
        if (IsOneOf(name, {"tbody", "thead", "tfoot"})) CloseInScope({"tbody", "thead", "tfoot"}, Scope::Table);
        // Default scope stops at a cell, so a link inside a td does not end one opened outside the
        // table.
        if (IsOneOf(name, {"a", "nobr", "button", "select"})) CloseInScope({name}, Scope::Default);
        if (name == "rb" || name == "rtc") CloseInScope({"rb", "rt", "rp", "rtc"}, Scope::Ruby);
        // Unlike the line above, this leaves out rtc, so an open one can hold the new rt or rp.
        if (name == "rt" || name == "rp") CloseInScope({"rb", "rt", "rp"}, Scope::Ruby);
    }

    // Spares a walk down the stack when none of the names is open. Counts that have fallen to zero
    // stay in the map, hence the test of the number.
    bool AnyOpen(std::initializer_list<std::string_view> names) const {
        for (std::string_view name : names) {
            const auto found = open_names_.find(std::string(name));
            if (found != open_names_.end() && found->second > 0) return true;
        }
        return false;
    }

    // With 1500 elements open this is 476, so the searches look at indexes 1499 down to 476. An
    // element further out is treated as not open.
    std::size_t LowestSearched() const { return open_.size() > kLongestSearch ? open_.size() - kLongestSearch : 0; }

    // The nearest open element of `names` above the scope's boundary.
    std::optional<std::size_t> FindOpen(std::initializer_list<std::string_view> names, Scope scope) const {
        if (!AnyOpen(names)) return std::nullopt;
        // `i` is one more than the index looked at, so the unsigned counter can stop at 0 without
        // wrapping.
        for (std::size_t i = open_.size(); i > LowestSearched(); --i) {
            const OpenElement& element = open_[i - 1];
            // The name is tested before the boundary, because an element may bound the very scope
            // it is sought in, as a table does.
            if (IsOneOf(element.name, names)) return i - 1;
            if (BoundsScope(element.name, element.traits, scope)) break;
        }
        return std::nullopt;
    }

    void CloseInScope(std::initializer_list<std::string_view> names, Scope scope) {
        if (const auto found = FindOpen(names, scope)) CloseThrough(*found);
    }

    // A new list item or definition ends the open one, unless a block other
    // than a division, a paragraph or an address lies between.
    void CloseOpenItem(std::initializer_list<std::string_view> names) {
        if (!AnyOpen(names)) return;
        for (std::size_t i = open_.size(); i > LowestSearched(); --i) {
            const OpenElement& element = open_[i - 1];
            // Tested first, as li, dd and dt are special themselves. In "<li><div><li>" the search
            // passes the div and ends the first item; in "<li><ul><li>" it stops at the ul, and
            // the new item is nested.
            if (IsOneOf(element.name, names)) {
                CloseThrough(i - 1);
                return;
            }
            if ((element.traits & kSpecial) != 0 && !IsOneOf(element.name, {"address", "div", "p"})) return;
        }
    }

    void CloseIfCurrent(std::string_view name) {
        if (!open_.empty() && open_.back().name == name) CloseThrough(open_.size() - 1);
    }

    // Undoes the counting of StartTag for each element from the innermost out to `index`,
    // inclusive. A counter added in one place must be matched in the other.
    void CloseThrough(std::size_t index) {
        while (open_.size() > index) {
            const OpenElement& element = open_.back();
            if (element.kept) {
                --kept_;
                if (element.name == "table") --kept_tables_;
            }
            if ((element.traits & kForeign) != 0) --foreign_;
            // Has to precede pop_back, which destroys the element that the reference names.
            --open_names_[element.name];
            open_.pop_back();
        }
    }

    // Table parts belong to the nearest open table: left out with it.
    bool NearestTableIsLeftOut() const {
        if (!AnyOpen({"table"})) return false;
        for (std::size_t i = open_.size(); i > LowestSearched(); --i) {
            if (open_[i - 1].name == "table") return !open_[i - 1].kept;
        }
        return false;
    }

    // Cuts a cell's colspan and rowspan values down to the limits.
    void LimitSpans(const Tag& tag) {
        // Leaves the closing '>' out of the last unquoted value; a tag cut off by the page's end
        // has none to leave out.
        const std::size_t end = page_[tag.end - 1] == '>' ? tag.end - 1 : tag.end;
        std::size_t at = tag.name_end;
        while (at < end) {
            while (at < end && (IsAsciiSpace(page_[at]) || page_[at] == '/')) ++at;
            std::string attribute;
            while (at < end && !IsAsciiSpace(page_[at]) && page_[at] != '/' && page_[at] != '=') {
                attribute += AsciiLower(page_[at]);
                ++at;
            }
            while (at < end && IsAsciiSpace(page_[at])) ++at;
            // An attribute without a value: the next round starts at whatever follows it.
            if (at >= end || page_[at] != '=') continue;
            ++at;
            while (at < end && IsAsciiSpace(page_[at])) ++at;
            std::size_t value_begin = at;
            std::size_t value_end = at;
            if (at < end && (page_[at] == '"' || page_[at] == '\'')) {
                value_begin = at + 1;
                const std::size_t close = page_.find(page_[at], value_begin);
                value_end = close == std::string::npos || close > end ? end : close;
                // Past the closing quote. This may step beyond `end`, which the loop conditions
                // allow for.
                at = value_end + 1;
            } else {
                while (value_end < end && !IsAsciiSpace(page_[value_end])) ++value_end;
                at = value_end;
            }
            // 0 marks an attribute that is not limited, so a limit of 0 in limits_ also leaves its
            // values as they are.
            const long limit = attribute == "colspan" ? limits_.column_span
                               : attribute == "rowspan" ? limits_.row_span
                                                        : 0;
            if (limit > 0 && SpanValueExceeds(value_begin, value_end, limit)) {
                // Quotes lie outside the range and stay: with a limit of 1000, colspan="5000"
                // becomes colspan="1000".
                Replace(value_begin, value_end, std::to_string(limit));
            }
        }
    }

    // As a non-negative integer is read: spaces, an optional '+', digits.
    bool SpanValueExceeds(std::size_t begin, std::size_t end, long limit) const {
        std::size_t at = begin;
        while (at < end && IsAsciiSpace(page_[at])) ++at;
        if (at < end && page_[at] == '+') ++at;
        long value = 0;
        for (; at < end && page_[at] >= '0' && page_[at] <= '9'; ++at) {
            value = value * 10 + (page_[at] - '0');
            // Stops at the digit that passes the limit, so a long row of digits does not go on
            // growing the value. For "5000" and a limit of 1000 it goes through 5, 50 and 500 and
            // answers at 5000. A value without leading digits, such as "-3", does not exceed.
            if (value > limit) return true;
        }
        return false;
    }

    void Copy(std::size_t up_to) {
        if (up_to > copied_) out_.append(page_, copied_, up_to - copied_);
        copied_ = std::max(copied_, up_to);
    }

    void LeaveOut(const Tag& tag) { Replace(tag.begin, tag.end, {}); }

    // Calls must come in page order and must not overlap, since what lies before copied_ is
    // already settled. The text between the last edit and `begin` is copied first, then `text`
    // stands in for the range.
    void Replace(std::size_t begin, std::size_t end, const std::string& text) {
        // One reservation is enough: tags are removed whole, and a limit has no more digits than
        // the larger value it replaces.
        if (!changed_) out_.reserve(page_.size());
        changed_ = true;
        Copy(begin);
        out_ += text;
        copied_ = end;
    }

    // A reference, so the caller's string must stay unchanged until TakeResult has copied the last
    // of it.
    const std::string& page_;
    const StructureLimits& limits_;
    // Outermost first; back() is the innermost.
    std::vector<OpenElement> open_;
    std::unordered_map<std::string, std::size_t> open_names_;  // how many of each name are open
    // How many elements of open_ are kept; kept_tables_ is the same for tables alone.
    std::size_t kept_ = 0;
    std::size_t kept_tables_ = 0;
    int foreign_ = 0;  // open svg and math elements, inside which "/>" closes
    bool changed_ = false;
    std::size_t elements_ = 0;
    std::string out_;
    // The page before this offset has been copied to out_ or dropped from it.
    std::size_t copied_ = 0;
};

}  // namespace

LimitedPage KeepWithinStructureLimits(std::string page, const StructureLimits& limits) {
    StructureFilter filter(page, limits);
    const bool changed = filter.Run();
    // The page is moved from only when nothing changed, and so when the filter has no more need of
    // it. elements() comes after that but reads a counter, not the page.
    return {changed ? filter.TakeResult() : std::move(page), filter.elements()};
}

}  // namespace vellis::native
