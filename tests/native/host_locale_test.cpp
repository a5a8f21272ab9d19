// Hosts that set the user's locale for the whole process (GTK viewers, which
// load the gdk-pixbuf loader, call setlocale(LC_ALL, "")): where that locale
// writes decimals with a comma, the page's CSS decimals still read as CSS
// writes them, so the picture is the one the "C" locale gives.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/host_interface.h"
#include "base/text_helpers.h"
#include "platform/local_memory.h"
#include "render/html_engine.h"
#include "tests/support/plugin_location.h"
#include "tests/support/process_locale.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using testing::kDecimalCommaLocale;
using testing::ProcessLocale;

using GetPictureFn = int (*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*, ProgressCallback, intptr_t);
using FreePictureFn = void (*)(LocalHandle, LocalHandle);

// Fractional sizes in each place they are read: font sizes in em and per
// cent (ours and litehtml's), margins, padding, borders, line heights, widths.
constexpr char kPage[] =
    "<html><body style=\"margin:0.5em\">"
    "<h1 style=\"font-size:2.5em;margin:0.25em 0\">Heading</h1>"
    "<p style=\"font-size:1.5em;line-height:1.75\">Text at one and a half em.</p>"
    "<p style=\"font-size:87.5%;padding:0.75em;border:0.5em solid #369\">Smaller text in a box.</p>"
    "<div style=\"width:12.5%;height:1.5em;background:#c33\"></div>"
    "<p style=\"font-size:0.8em;text-indent:2.5em\">Small print, indented.</p>"
    "</body></html>";

// The header and pixel bytes of the page's picture; nothing when the
// request fails.
std::optional<std::vector<uint8_t>> PictureBytes(const host::LoadedModule& module, const std::string& page) {
    LocalHandle header = nullptr, pixels = nullptr;
    if (module.Get<GetPictureFn>("GetPicture")(page.data(), static_cast<intptr_t>(page.size()), 1, &header, &pixels,
                                                nullptr, 0) != 0) {
        return std::nullopt;
    }
    BitmapInfoHeader info{};
    std::memcpy(&info, platform::LockLocalMemory(header), sizeof info);
    platform::UnlockLocalMemory(header);
    const std::size_t row = (3 * static_cast<std::size_t>(info.biWidth) + 3) / 4 * 4;
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&info), reinterpret_cast<const uint8_t*>(&info + 1));
    const auto* rows = static_cast<const uint8_t*>(platform::LockLocalMemory(pixels));
    bytes.insert(bytes.end(), rows, rows + row * static_cast<std::size_t>(info.biHeight));
    platform::UnlockLocalMemory(pixels);
    module.Get<FreePictureFn>("VellisFreePicture")(header, pixels);
    return bytes;
}

TEST(HostLocale, DecimalCommaLocaleGivesTheSamePicture) {
    const host::LoadedModule module(testing::BuiltPluginModulePath());
    ASSERT_TRUE(module.loaded());
    std::optional<std::vector<uint8_t>> classic;
    {
        const ProcessLocale locale("C");
        classic = PictureBytes(module, kPage);
    }
    ASSERT_TRUE(classic);

    const ProcessLocale comma(kDecimalCommaLocale);
    if (!comma.set()) GTEST_SKIP() << "the locale " << kDecimalCommaLocale << " is not installed (tools/setup.sh makes it)";
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    const std::optional<std::vector<uint8_t>> under_comma = PictureBytes(module, kPage);
    ASSERT_TRUE(under_comma);
    EXPECT_TRUE(*under_comma == *classic) << "the picture differs under " << kDecimalCommaLocale;
}

// The engine's readers of CSS numbers, under the host's locale.
TEST(HostLocale, CssNumbersReadWithAPointUnderADecimalCommaLocale) {
    const ProcessLocale comma(kDecimalCommaLocale);
    if (!comma.set()) GTEST_SKIP() << "the locale " << kDecimalCommaLocale << " is not installed (tools/setup.sh makes it)";
    std::string_view rest;
    EXPECT_EQ(LeadingNumber("1.5em", rest), 1.5);
    EXPECT_EQ(rest, "em");
    EXPECT_EQ(LeadingNumber("1,5em", rest), 1);
    EXPECT_EQ(rest, ",5em");
}

}  // namespace
}  // namespace vellis
