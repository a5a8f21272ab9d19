// Options for one request on top of the settings record.
#include "settings/request_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace vellis {
namespace {

// Only the initial size is set here, so the other values a test sees are the record's own
// defaults.
RequestSettings Defaults() {
    PluginSettings record;
    record.initial_width = 800;
    record.initial_height = 600;
    return RequestSettingsFrom(record);
}

TEST(RequestSettings, StartFromTheRecord) {
    const RequestSettings settings = Defaults();
    EXPECT_EQ(settings.initial_width, 800);
    EXPECT_EQ(settings.initial_height, 600);
    // No kind and no top height are preset; both stay unset until an option gives them.
    EXPECT_FALSE(settings.kind);
    EXPECT_EQ(settings.base_folder, "");
    EXPECT_EQ(settings.scale, 1);
    EXPECT_FALSE(settings.top_height);
    // The default picture budget depends on the pointer size: 1024 MiB with 8-byte pointers, 512
    // with 4-byte ones.
    EXPECT_EQ(settings.max_picture_mb, sizeof(void*) >= 8 ? 1024 : 512);
    EXPECT_EQ(settings.max_seconds, 30);
}

TEST(RequestSettings, OptionsOverTheSettingsFilesKeys) {
    PluginSettings record;
    // The names differ on the two sides: the record's markdown_syntax_extensions becomes
    // markdown_extensions in the request's settings.
    record.markdown_syntax_extensions = "fenced_code";
    record.stylesheet = "/styles/dark.css";
    record.scale = 2;
    RequestSettings settings = RequestSettingsFrom(record);
    EXPECT_EQ(settings.markdown_extensions, "fenced_code");
    EXPECT_EQ(settings.stylesheet_path, "/styles/dark.css");
    EXPECT_EQ(settings.scale, 2);
    // An option replaces the record's value and is not added to it, so "fenced_code" is gone from
    // the list afterwards.
    ASSERT_TRUE(ApplyRequestOptions("markdown_extensions=autolink,toc\nstylesheet=light.css\nscale=0.5\ntop_height=300",
                                    settings));
    EXPECT_EQ(settings.markdown_extensions, "autolink,toc");
    EXPECT_EQ(settings.stylesheet_path, "light.css");
    EXPECT_EQ(settings.scale, 0.5);
    EXPECT_EQ(settings.top_height, 300);
    // An empty value is accepted for these two keys and clears what was set, whereas an empty base
    // folder or size is refused. The scale of 4 is the upper limit and still allowed.
    ASSERT_TRUE(ApplyRequestOptions("markdown_extensions=\nstylesheet=\nscale=4", settings));
    EXPECT_EQ(settings.markdown_extensions, "");
    EXPECT_EQ(settings.stylesheet_path, "");
    EXPECT_EQ(settings.scale, 4);
}

TEST(RequestSettings, OptionsThatAreTaken) {
    RequestSettings settings = Defaults();
    // One text covers the tolerated forms: a line ending in CR LF, an empty line, a kind in mixed
    // case, a folder with a space and a newline at the end. The height of 1 is the smallest size
    // allowed.
    ASSERT_TRUE(ApplyRequestOptions("initial_width=1200\r\n\ninitial_height=1\nas=MarkDown\nbase=/docs/a b\n", settings));
    EXPECT_EQ(settings.initial_width, 1200);
    EXPECT_EQ(settings.initial_height, 1);
    EXPECT_EQ(settings.kind, DocumentKind::Markdown);
    EXPECT_EQ(settings.base_folder, "/docs/a b");
    ASSERT_TRUE(ApplyRequestOptions("max_picture_mb=64\nmax_seconds=2", settings));
    EXPECT_EQ(settings.max_picture_mb, 64);
    EXPECT_EQ(settings.max_seconds, 2);
    ASSERT_TRUE(ApplyRequestOptions("as=html", settings));
    EXPECT_EQ(settings.kind, DocumentKind::Html);
    // Empty options succeed and change nothing. The calls build on the same settings, so the width
    // of 1200 from the first one is still there.
    ASSERT_TRUE(ApplyRequestOptions("", settings));
    EXPECT_EQ(settings.initial_width, 1200);
}

TEST(RequestSettings, RefusedOptionsChangeNothing) {
    // Each message is the start of the expected detail, so later rows can stop once the key and
    // value are clear. A number must fill the whole value, which rules out "600px" and "2x", and
    // one too large for the range gets the same message as zero.
    const struct {
        const char* name;
        const char* options;
        const char* message;
    } cases[] = {
        {"zero width", "initial_width=0", "option initial_width=0: a size from 1 to 100000 pixels is needed"},
        {"negative height", "initial_height=-5", "option initial_height=-5: a size from 1 to 100000 pixels"},
        {"width with a unit", "initial_width=600px", "option initial_width=600px: a size"},
        {"too large", "initial_width=99999999999", "option initial_width=99999999999: a size"},
        {"no number", "initial_width=", "option initial_width=: a size"},
        {"unknown kind", "as=text", "option as=text: markdown or html is needed"},
        {"empty base", "base=", "option base=: a folder is needed"},
        {"unknown key", "zoom=2", "unknown option 'zoom=2'"},
        {"scale too large", "scale=4.5", "option scale=4.5: a factor from 0.5 to 4 is needed"},
        {"scale too small", "scale=0.25", "option scale=0.25: a factor"},
        {"scale not a number", "scale=2x", "option scale=2x: a factor"},
        {"zero top height", "top_height=0", "option top_height=0: a size from 1 to 100000 pixels"},
        {"no top height", "top_height=", "option top_height=: a size"},
        {"no picture budget", "max_picture_mb=0", "option max_picture_mb=0: a budget from 1 to 1048576 MiB is needed"},
        {"no time budget", "max_seconds=-1", "option max_seconds=-1: a budget from 1 to 86400 seconds is needed"},
        {"no value", "initial_width", "unknown option 'initial_width'"},
        {"a good line before a bad one", "initial_width=700\nas=pdf", "option as=pdf"},
    };
    for (const auto& c : cases) {
        // Fresh settings for each case, so a change made by one could not hide behind another.
        RequestSettings settings = Defaults();
        const Status applied = ApplyRequestOptions(c.options, settings);
        ASSERT_FALSE(applied) << c.name;
        // A match at position 0 means that the detail begins with the expected message.
        EXPECT_EQ(applied.failure().detail.rfind(c.message, 0), 0u) << c.name << ": " << applied.failure().detail;
        // The last case gives the rule its point: initial_width=700 is valid, but as=pdf after it
        // is not, so the width must still be 800. Options are applied all together or not at all.
        EXPECT_EQ(settings.initial_width, 800) << c.name;
        EXPECT_FALSE(settings.kind) << c.name;
    }
}

}  // namespace
}  // namespace vellis
