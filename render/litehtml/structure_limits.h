// Limits on how a page's elements nest, applied to the page text before the
// HTML parser sees it. litehtml parses, lays out and draws a page with one
// chain of calls per level of elements, so a page nested thousands deep
// exhausts the stack; the HTML parser's tree building slows down with the
// square of the depth; and litehtml measures a table's cells several times
// for each level of tables around it, so nested tables cost a multiple of
// their content per level. Beyond a limit the start and end tags of the
// deeper elements are left out: the page renders its first levels, with all
// its text in the last level kept. Cells also span no more rows and columns
// than browsers let them.
//
// The page text is read as the HTML tokenizer reads it (tags, comments, the
// raw text of scripts and style sheets) and the open elements are followed
// as the tree builder keeps them, closely enough to bound the depth: the
// tree builder's rarer repairs (re-opened formatting elements, content moved
// out of tables) are not followed, so the parsed tree can still be a few
// levels deeper than counted here.
#pragma once

#include <cstddef>
#include <string>

namespace vellis::native {

struct StructureLimits {
    // Elements open at once. litehtml with the margin rules of flow_block.h
    // takes time with the cube of the depth: 200 nested quotes lay out in
    // 2.6 s, 512 in 43 s. Gecko stops laying out deeper than 200 levels too.
    std::size_t depth = 200;
    // Tables inside tables: 8 levels of tables lay out within milliseconds,
    // each level more takes litehtml about twice as long.
    std::size_t tables = 8;
    // A cell's colspan and rowspan, at most what browsers take.
    long column_span = 1000;
    long row_span = 65534;
    // Elements of litehtml's, of which it makes one for each element, word
    // and run of spaces: each takes it about 450 bytes and 5 microseconds to
    // make, style and lay out, so 2,000,000 take 900 MB and 10 seconds. A
    // page of more words could never fit the picture budget at a usual size
    // (it would be 3 million pixels tall at 800 wide): it is refused before
    // it is parsed.
    std::size_t elements = 2000000;
};

struct LimitedPage {
    std::string text;
    std::size_t elements;  // that litehtml will make of the text, counted roughly
};

// The UTF-8 page with the elements beyond the limits left out and larger
// spans cut down to the limits; the page itself, byte for byte, when nothing
// goes beyond them.
LimitedPage KeepWithinStructureLimits(std::string page, const StructureLimits& limits = {});

}  // namespace vellis::native
