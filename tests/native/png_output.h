// Test support: writing a rendered page as a PNG file, for looking at it.
#pragma once

#include <string>

#include "tests/native/page_rendering.h"

namespace vellis::testing {

bool WritePng(const RenderedPage& page, const std::string& path);

}  // namespace vellis::testing
