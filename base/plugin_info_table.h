// The plug-in's fixed information texts, answered by GetPluginInfo.
// Entries 2 and 4 are answered from the settings; their texts here are the
// defaults of the two extension lists.
#pragma once

namespace vellis {

constexpr int kPluginInfoCount = 6;

constexpr const char* kPluginInfoTable[kPluginInfoCount] = {
    "00IN",
    "Plugin to render Markdown/HTML file - v0.10 (2014/01/03) Written by Brill!",
    "*.md;*.mkd;*.mkdn;*.mdown;*.markdown",
    "Markdown file",
    "*.htm;*.html",
    "HTML file",
};

constexpr const char* kDefaultMarkdownExtensions = kPluginInfoTable[2];
constexpr const char* kDefaultHtmlExtensions = kPluginInfoTable[4];

}  // namespace vellis
