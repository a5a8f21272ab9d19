// The settings keys and run options that shape pictures, through private
// copies of the built module, each with a settings file of its own: what each
// one changes in the picture, and that one which changes nothing leaves the
// picture as it is without it, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/host_interface.h"
#include "platform/local_memory.h"
#include "render/html_engine.h"
#include "tests/support/plugin_location.h"
#include "tests/support/temp_folder.h"
#include "tools/host/loaded_module.h"

namespace vellis {
namespace {

using PictureCallFn = int (*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*, ProgressCallback, intptr_t);
using SetOptionsFn = int (*)(const char*, char*, int);
using FreePictureFn = void (*)(LocalHandle, LocalHandle);

struct Picture {
    int32_t width = 0, height = 0;
    std::size_t stride = 0;
    std::vector<uint8_t> rows;  // bottom-up, as the module hands them over

    // Red, green and blue at (x, y), (0, 0) being the top left corner.
    std::vector<int> At(int32_t x, int32_t y) const {
        const uint8_t* pixel = rows.data() + (height - 1 - y) * stride + 3 * x;
        return {pixel[2], pixel[1], pixel[0]};
    }
    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && rows == other.rows;
    }
};

// A copy of the module with the given settings file, in a folder of its own.
class ModuleCopy {
public:
    explicit ModuleCopy(const std::string& settings) : path_(folder_ / testing::PluginModuleFileName()) {
        std::filesystem::copy_file(testing::BuiltPluginModulePath(), path_);
        testing::WriteFile(path_.string() + ".ini", settings);
        module_ = std::make_unique<host::LoadedModule>(path_.string());
    }
    const testing::TempFolder& folder() const { return folder_; }

    // The picture of the input through the named export; the module frees the
    // blocks. Nothing when the export does not answer 0.
    std::optional<Picture> Render(const std::string& name_or_data, uint32_t flags,
                                  const char* export_name = "GetPicture", const char* options = nullptr) const {
        if (!module_->loaded()) return std::nullopt;
        if (options && module_->Get<SetOptionsFn>("VellisSetNextRequestOptions")(options, nullptr, 0) != 0) {
            return std::nullopt;
        }
        LocalHandle header = nullptr, pixels = nullptr;
        const intptr_t size = flags == 0 ? 0 : static_cast<intptr_t>(name_or_data.size());
        if (module_->Get<PictureCallFn>(export_name)(name_or_data.data(), size, flags, &header, &pixels, nullptr,
                                                      0) != 0) {
            return std::nullopt;
        }
        Picture picture;
        BitmapInfoHeader bitmap;
        std::memcpy(&bitmap, platform::LockLocalMemory(header), sizeof bitmap);
        picture.width = bitmap.biWidth;
        picture.height = bitmap.biHeight;
        picture.stride = (3 * static_cast<std::size_t>(bitmap.biWidth) + 3) / 4 * 4;
        const auto* bytes = static_cast<const uint8_t*>(platform::LockLocalMemory(pixels));
        picture.rows.assign(bytes, bytes + picture.stride * picture.height);
        module_->Get<FreePictureFn>("VellisFreePicture")(header, pixels);
        return picture;
    }
    std::optional<Picture> Markdown(const std::string& text, const char* options = nullptr) const {
        return Render(text, 1, "GetPicture", options);
    }

private:
    testing::TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<host::LoadedModule> module_;
};

const std::string kReadme =
    "# Readme\n\n"
    "```\nint main() { return 0; }\n```\n\n"
    "See https://example.com/vellis for more.[^1]\n\n"
    "[^1]: The footnote's text.\n";

TEST(PictureSettings, KeysThatChangeNothingLeaveThePictureAsWithoutThem) {
    const std::optional<Picture> plain = ModuleCopy("[vellis]\n").Markdown(kReadme);
    ASSERT_TRUE(plain);
    const char* settings[] = {
        "[vellis]\nmarkdown_extensions=sparkles, ,unicorns\n",
        "[vellis]\nscale=1\n",
        "[vellis]\nscale=two\n",
        "[vellis]\nstylesheet=missing.css\n",
        "[vellis]\npreview=1\n",
    };
    for (const char* text : settings) EXPECT_EQ(ModuleCopy(text).Markdown(kReadme), plain) << text;
}

TEST(PictureSettings, MarkdownExtensionsChangeTheReadmesPicture) {
    const std::optional<Picture> plain = ModuleCopy("[vellis]\n").Markdown(kReadme);
    const ModuleCopy extended("[vellis]\nmarkdown_extensions=fenced_code,autolink,footnotes\n");
    const std::optional<Picture> with = extended.Markdown(kReadme);
    ASSERT_TRUE(plain && with);
    EXPECT_FALSE(*with == *plain);
    // The same through a run option, and an empty option takes them away again.
    EXPECT_EQ(ModuleCopy("[vellis]\n").Markdown(kReadme, "markdown_extensions=FENCED_CODE, autolink,footnotes"), with);
    EXPECT_EQ(extended.Markdown(kReadme, "markdown_extensions="), plain);
}

int RedShare(const Picture& picture) {
    int red = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) red += picture.At(x, y) == std::vector<int>{255, 0, 0};
    }
    return static_cast<int>(100LL * red / (static_cast<long long>(picture.width) * picture.height));
}

TEST(PictureSettings, AStyleSheetBesideTheModuleOrAnywhereElseFollowsThePagesStyles) {
    const ModuleCopy beside("[vellis]\nstylesheet=red.css\n");
    testing::WriteFile(beside.folder() / "red.css", "body { background: #f00 }");
    const std::string page = "<html><head><style>body { background: #00f }</style></head><body><p>Text</p></body></html>";
    const std::optional<Picture> red = beside.Render(page, 1);
    ASSERT_TRUE(red);
    EXPECT_GE(RedShare(*red), 90);

    const std::string absolute = (beside.folder() / "red.css").string();
    const std::optional<Picture> elsewhere = ModuleCopy("[vellis]\nstylesheet=" + absolute + "\n").Markdown("Text");
    ASSERT_TRUE(elsewhere);
    EXPECT_GE(RedShare(*elsewhere), 90);
    // A run option names the file as the calling program opens it.
    const std::optional<Picture> by_option = ModuleCopy("[vellis]\n").Markdown("Text", ("stylesheet=" + absolute).c_str());
    EXPECT_EQ(by_option, elsewhere);
}

// Blocks of 2 x 2 pixels that are not all one colour: none in a picture
// that was drawn small and doubled.
int MixedBlocks(const Picture& picture) {
    int mixed = 0;
    for (int32_t y = 0; y + 1 < picture.height; y += 2) {
        for (int32_t x = 0; x + 1 < picture.width; x += 2) {
            const std::vector<int> first = picture.At(x, y);
            mixed += picture.At(x + 1, y) != first || picture.At(x, y + 1) != first || picture.At(x + 1, y + 1) != first;
        }
    }
    return mixed;
}

TEST(PictureSettings, AScaleDrawsThePageLargerAtItsOwnLayout) {
    const std::string text = "# A heading\n\nSome words to wrap, " + std::string(40, 'x') + " and more words.\n";
    const std::optional<Picture> plain = ModuleCopy("[vellis]\n").Markdown(text);
    const std::optional<Picture> doubled = ModuleCopy("[vellis]\nscale=2\n").Markdown(text);
    ASSERT_TRUE(plain && doubled);
    EXPECT_EQ(doubled->width, 2 * plain->width);
    EXPECT_NEAR(doubled->height, 2 * plain->height, plain->height / 20 + 2);
    EXPECT_GT(MixedBlocks(*doubled), 100);  // text drawn at the higher resolution
    EXPECT_EQ(ModuleCopy("[vellis]\n").Markdown(text, "scale=2"), doubled);

    const std::optional<Picture> half = ModuleCopy("[vellis]\nscale=0.5\n").Markdown(text);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width, plain->width / 2);
}

// The rows of the picture's top, as a picture of their own.
Picture TopOf(const Picture& picture, int32_t width, int32_t height) {
    Picture top;
    top.width = width;
    top.height = height;
    top.stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    top.rows.assign(top.stride * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = picture.rows.data() + (picture.height - 1 - y) * picture.stride;
        std::memcpy(top.rows.data() + (height - 1 - y) * top.stride, from, 3 * static_cast<std::size_t>(width));
    }
    return top;
}

TEST(PictureSettings, APreviewIsTheTopOfThePicture) {
    std::string long_text;
    for (int i = 0; i < 200; ++i) long_text += "Paragraph " + std::to_string(i) + ".\n\n";
    const ModuleCopy previews("[vellis]\npreview=1\n");
    const std::optional<Picture> whole = previews.Markdown(long_text);
    const std::optional<Picture> preview = previews.Render(long_text, 1, "GetPreview");
    ASSERT_TRUE(whole && preview);
    ASSERT_GT(whole->height, 600);
    EXPECT_EQ(preview->width, 800);
    EXPECT_EQ(preview->height, 600);
    EXPECT_EQ(*preview, TopOf(*whole, 800, 600));
    // A shorter page keeps its height; the top_height option asks for less.
    const std::optional<Picture> short_page = previews.Render("Short.", 1, "GetPreview");
    ASSERT_TRUE(short_page);
    EXPECT_LT(short_page->height, 100);
    const std::optional<Picture> top = previews.Markdown(long_text, "top_height=120");
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, TopOf(*whole, 800, 120));

    EXPECT_FALSE(ModuleCopy("[vellis]\n").Render(long_text, 1, "GetPreview"));
}

}  // namespace
}  // namespace vellis
