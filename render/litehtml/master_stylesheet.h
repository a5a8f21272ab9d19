// The engine's default style sheet: how elements look before a page's own
// styles apply, after the rendering rules of the HTML standard.
#pragma once

#include <string>

#include "render/litehtml/document_mode.h"

namespace vellis::native {

// Margins written with a leading + are those that browsers drop in quirks
// mode at the top of the body and the edges of table cells (FlowBlock).
std::string MasterStyleSheet(DocumentMode mode);

}  // namespace vellis::native
