// discount as built for Windows: linked statically and configured like
// Debian's library. Each expected text is what Debian's libmarkdown 2.2.7
// gives natively for the same input with flags 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern "C" {
#include <mkdio.h>
}

namespace vellis {
namespace {

// Runs one text through discount's steps: read, compile, fetch the HTML. Each failing step gives a
// different marker text instead of HTML, so a failed comparison shows where the conversion
// stopped.
std::string Convert(const std::string& markdown) {
    MMIOT* document = mkd_string(markdown.data(), static_cast<int>(markdown.size()), 0);
    if (document == nullptr) return "<no document>";
    std::string html = "<not compiled>";
    if (mkd_compile(document, 0)) {
        char* text = nullptr;
        const int length = mkd_document(document, &text);
        // The HTML is copied out here because the text belongs to the document, which mkd_cleanup
        // frees. The returned length is used, not a search for a terminating zero.
        html = length >= 0 && text ? std::string(text, static_cast<size_t>(length)) : "<no text>";
    }
    mkd_cleanup(document);
    return html;
}

struct ConversionCase {
    const char* name;
    const char* markdown;
    const char* html;
};

class DiscountBuild : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DiscountBuild, ConvertsAsDebiansLibrary) {
    EXPECT_EQ(Convert(GetParam().markdown), GetParam().html);
}

// Cases ending in "Off" pin syntax that this configuration leaves alone, such as the colon form of
// definition lists. The tab cases show a tab stop of four: in "a\tb" the letter fills column one,
// so the tab becomes three spaces. With stops of eight it would become seven.
const ConversionCase kCases[] = {
    {"Heading", "# Hi", "<h1>Hi</h1>"},
    {"FencedCodeOff", "```\ncode\n```", "<p><code>\ncode\n</code></p>"},
    {"DefinitionListBetweenEquals", "=term=\n    definition", "<dl>\n<dt>term</dt>\n<dd>definition</dd>\n</dl>"},
    {"DefinitionListAfterColonOff", "term\n:   definition", "<p>term\n:   definition</p>"},
    {"DashInTagNameOff", "<my-tag>x</my-tag>", "<p>&lt;my-tag>x&lt;/my-tag></p>"},
    {"TabStopFourInCode", "\tx\ty", "<pre><code>x   y\n</code></pre>"},
    {"TabStopFourInText", "a\tb", "<p>a   b</p>"},
    {"GithubCheckboxes", "- [x] done\n- [ ] todo",
     "<ul>\n<li class=\"github_checkbox\">&#x2611; done</li>\n<li class=\"github_checkbox\">&#x2610; todo</li>\n"
     "</ul>\n"},
    // Debian's build writes the obfuscated address without random choices.
    {"MailAddressMangledPlainly", "mail <me@x.org>",
     "<p>mail <a href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;&#109;&#101;&#64;&#120;&#46;&#111;&#114;&#103;\">"
     "&#109;&#101;&#64;&#120;&#46;&#111;&#114;&#103;</a></p>"},
    {"TitleBlockTakenOut", "%title\n%author\n%date\n\ntext", "<p>text</p>"},
    {"TypographicPunctuation", "\"quoted\" -- dash", "<p>&ldquo;quoted&rdquo; &ndash; dash</p>"},
};

// The name of a row becomes the last part of its test name, so it may hold letters and digits but
// no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DiscountBuild, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis
