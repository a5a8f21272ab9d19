// The engine's default style sheet: how elements look before a page's own
// styles apply, after the rendering rules of the HTML standard.
#pragma once

namespace vellis::native {

const char* MasterStyleSheet();

}  // namespace vellis::native
