// Test support: Markdown made into a page text with discount's default
// features, framed the way the plug-in frames it.
#pragma once

#include <optional>
#include <string>

namespace vellis::testing {

// "<html><body>" + fragment + "</body></html>", or nothing when discount fails.
std::optional<std::string> MarkdownPage(const std::string& markdown);

}  // namespace vellis::testing
