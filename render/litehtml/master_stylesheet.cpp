/*
 * Keeps the default styles as CSS text in two constants and joins them into one sheet for the
 * document's mode. The base text goes in for both standards and quirks pages; the quirks text is a
 * short supplement that relies on coming after it. Both are raw strings, so a CSS escape such as
 * \201C reaches the CSS parser with its backslash intact. Within the text the usual cascade
 * decides: the more specific selector wins, and between equally specific ones the later rule does,
 * so moving a rule can change how pages look.
 */
#include "render/litehtml/master_stylesheet.h"

namespace vellis::native {
namespace {

// litehtml lays every element out inline unless a sheet says otherwise.
// Written for litehtml 0.6: no :link, no smaller/larger, no table header
// groups; border colours are given because litehtml has no currentColor
// default.
constexpr const char kMasterStyleSheet[] = R"css(
/* litehtml inherits vertical-align, which CSS does not: every element
   starts from the initial value (table cells inherit theirs below). */
* {
    vertical-align: baseline;
}

html, body, address, article, aside, blockquote, center, details, dialog, dir,
div, dl, dd, dt, fieldset, figcaption, figure, footer, form, h1, h2, h3, h4, h5,
h6, header, hgroup, hr, legend, listing, main, menu, nav, ol, p, plaintext, pre,
search, section, summary, ul, xmp, optgroup {
    display: block;
}

head, script, style, title, meta, link, base, template, noscript, noembed,
noframes, param, rp, datalist, area, map, [hidden] {
    display: none;
}

/* No background on html: the body's then covers the whole page, and the
   engine paints the page white before drawing. */
html {
    color: black;
}

body {
    margin: 8px;
}

p, listing, plaintext, pre, xmp {
    margin-top: +1em;
    margin-bottom: +1em;
}
blockquote, dl {
    margin-top: +1em;
    margin-bottom: 1em;
}
figure {
    margin-top: 1em;
    margin-bottom: 1em;
}

blockquote, figure {
    margin-left: 40px;
    margin-right: 40px;
}

address, cite, dfn, em, i, var {
    font-style: italic;
}

b, strong {
    font-weight: bold;
}

h1 { font-size: 2em;    margin-top: +0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em;  margin-top: +0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: +1em;    margin-bottom: 1em;    font-weight: bold; }
h4 { font-size: 1em;    margin-top: +1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: +1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: +2.33em; margin-bottom: 2.33em; font-weight: bold; }

code, kbd, samp, tt, pre, listing, plaintext, xmp {
    font-family: monospace;
}

/* Their size, 13px where other text is 16px, comes from the keyword
   sizes of the monospace family (KeywordFontSize). */

pre, listing, plaintext, xmp {
    white-space: pre;
}

/* litehtml 0.6 knows no smaller/larger: the factor browsers use instead
   (a size smaller is the parent's divided by 1.2). */
small { font-size: 0.833333em; }
big { font-size: 1.2em; }

/* Inline blocks that move their own baseline (ScriptElement). */
sub, sup {
    font-size: 0.833333em;
    display: inline-block;
}
sub { vertical-align: sub; }
sup { vertical-align: super; }

u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }

a[href] {
    color: #0000EE;
    text-decoration: underline;
}

mark {
    background-color: yellow;
    color: black;
}

abbr[title], acronym[title] {
    text-decoration: underline;
}

[dir="rtl"] { direction: rtl; }
[dir="ltr"] { direction: ltr; }

center { text-align: center; }
div[align="center"], p[align="center"], h1[align="center"], h2[align="center"],
h3[align="center"], td[align="center"], th[align="center"] { text-align: center; }
div[align="right"], p[align="right"], td[align="right"], th[align="right"] { text-align: right; }
div[align="left"], p[align="left"], td[align="left"], th[align="left"] { text-align: left; }

dd { margin-left: 40px; }
dl dl { margin-top: 0; margin-bottom: 0; }

ul, ol, menu, dir {
    margin-top: +1em;
    margin-bottom: 1em;
    padding-left: 40px;
}
ul ul, ul ol, ol ul, ol ol, ul menu, ol menu, menu ul, menu ol, dl ul, dl ol, ul dl, ol dl {
    margin-top: 0;
    margin-bottom: 0;
}

li { display: list-item; }

ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul, menu ul, ul menu { list-style-type: circle; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }


/* Browsers draw the rule's inset grey border in these two shades. */
hr {
    margin-top: 0.5em;
    margin-bottom: 0.5em;
    margin-left: auto;
    margin-right: auto;
    border-style: solid;
    border-width: 1px;
    border-color: #9A9A9A #EEEEEE #EEEEEE #9A9A9A;
}

img, svg {
    display: inline-block;
}
/* An inline svg is one picture; what is inside it is not laid out. */
svg * { display: none; }

table {
    display: table;
    border-collapse: separate;
    border-spacing: 2px;
    border-color: #808080;
    box-sizing: border-box;
    text-indent: 0;
}
caption { display: table-caption; text-align: center; }
colgroup { display: table-column-group; }
col { display: table-column; }
/* litehtml 0.6 lays out only row groups: header and footer groups stay in
   source order, where pages put them anyway. */
thead, tbody, tfoot { display: table-row-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th {
    display: table-cell;
    vertical-align: inherit;
    padding: 1px;
}
th {
    font-weight: bold;
    text-align: center;
}

table[border] {
    border-style: outset;
}
table[border] td, table[border] th {
    border-width: 1px;
    border-style: inset;
    border-color: #808080;
}
table[border="0"] td, table[border="0"] th {
    border-style: none;
}

fieldset {
    margin-left: 2px;
    margin-right: 2px;
    padding: 0.35em 0.75em 0.625em;
    border: 2px groove #C0C0C0;
}

/* Form controls at the sizes browsers give them: 13.333px text in edges
   of 1px and paddings that make a 21px line; a text field as wide as 20
   characters, a text area as 20 columns by 2 rows. */
input, button, select, textarea {
    display: inline-block;
    font-family: Arial, sans-serif;
    font-size: 13.333px;
    font-weight: normal;
    font-style: normal;
    line-height: normal;
    color: black;
    text-indent: 0;
    text-align: left;
    white-space: pre;
    border: 1px solid #767676;
    border-radius: 2px;
    padding: 2px 3px;
    background-color: white;
}
input { width: 169px; }
input[type="submit"], input[type="reset"], input[type="button"], button {
    width: auto;
    padding: 2px 7px;
    background-color: #efefef;
    text-align: center;
}
input[type="file"] {
    width: 253px;
    border-style: none;
    padding: 3px 0;
    background-color: transparent;
}
input[type="checkbox"], input[type="radio"] {
    width: 11px;
    height: 11px;
    padding: 0;
    margin: 3px 3px 0 4px;
}
input[type="radio"] { margin: 3px 3px 0 5px; border-radius: 50%; }
input[type="hidden"] { display: none; }
select { padding: 1px 20px 1px 4px; }
select > option, select > optgroup { display: none; }
textarea {
    width: 176px;
    height: 30px;
    padding: 2px;
    font-family: monospace;
    white-space: pre-wrap;
}

/* litehtml 0.6 breaks lines at a br only when it is a block. */
br { display: block; }

q:before { content: "\201C"; }
q:after { content: "\201D"; }

/* The disclosure triangle of a summary, closed or open. Browsers draw it
   as a shape: the face that has the character does not make the line taller. */
details > summary:before { content: "\25B8  "; line-height: 1em; }
details[open] > summary:before { content: "\25BE  "; }
)css";

// What browsers add for pages in quirks mode: tables start from the
// default font and alignment, and a form keeps a paragraph's space below.
constexpr const char kQuirksStyleSheet[] = R"css(
table {
    font-size: 16px;
    font-weight: normal;
    font-style: normal;
    line-height: normal;
    white-space: normal;
    text-align: left;
}
form {
    margin-bottom: 1em;
}
)css";

}  // namespace

// Builds a new string on each call and keeps no state; a mode other than Quirks gets the base
// sheet alone. The leading + on a margin does not alter its length, +1em being 1em, so dropping
// one in an edit leaves standards pages as they were and loses only the mark. Em margins count in
// the element's own font size: in 16px text an h1 is 32px, and its margins are 0.67 * 32 =
// 21.44px. Table cells get their middle alignment by inheriting through tr from the row group, so
// tr and the cells both need their inherit against the baseline set by the * rule.
std::string MasterStyleSheet(DocumentMode mode) {
    // Some rules here depend on their order. The radio button's margin comes after the rule it
    // shares with the checkbox, and the border="0" cells come after the table[border] cells; each
    // pair is equally specific, so swapped they would lose the 5px left margin and the missing
    // cell borders. Control widths are those of the content, without padding and border: a text
    // field takes 169 + 2 * 3 + 2 * 1 = 177px, a text area 176 + 2 * 2 + 2 * 1 = 182px, and a
    // checkbox 11 + 2 * 1 = 13px before its margins. Changing a padding therefore changes the
    // outer size too.
    std::string sheet = kMasterStyleSheet;
    // Appended last, so that a quirks rule wins over an equally specific one in the base sheet. In
    // a 24px block a quirks table starts again at 16px, where a standards table inherits the 24px.
    // The cells receive the table's values by inheritance, so th stays bold and centred through
    // its own rule. The form's 1em margin is 16px in 16px text.
    if (mode == DocumentMode::Quirks) sheet += kQuirksStyleSheet;
    return sheet;
}

}  // namespace vellis::native
