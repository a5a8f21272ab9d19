// The language of an element's content (its lang attribute, or the nearest
// ancestor's) picks faces in browsers: Chinese, Japanese and Korean text
// takes those languages' faces for the generic families, and the faces
// for characters the page's faces lack are chosen for the language.
// litehtml makes an element's font from its font-family value alone; here,
// after the page is parsed, each element whose language differs from the
// one its inherited font-family value carries gets the value with its
// language (WithLanguage), and the page's styles are parsed again.
#pragma once

#include <string_view>

#include <litehtml/litehtml.h>

namespace vellis::native {

// False when the text never says lang: such a page has no language.
bool MayNameLanguages(std::string_view utf8);

// Returns whether any element's value changed (the styles then need
// parsing again).
bool MarkContentLanguages(const litehtml::element::ptr& root);

// The styles of the element and of every element in it, parsed again.
void ParseStylesAgain(const litehtml::element::ptr& element);

}  // namespace vellis::native
