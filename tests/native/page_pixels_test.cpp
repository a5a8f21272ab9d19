// Pixels of pages drawn by the native engine through the engine interface.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "render/document_loading.h"
#include "tests/native/encoded_text.h"
#include "tests/native/image_fixtures.h"
#include "tests/native/page_rendering.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using testing::kFrench;
using testing::kJapanese;

using testing::Encoded;
using testing::RenderedPage;
using testing::RenderHtml;
using testing::Rgb;
using testing::TempFolder;

// Compared exactly, so tests probe pixels inside solid areas rather than smoothed edges.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// There is no doctype, so these pages are laid out in quirks mode; a test that needs standards
// mode writes its own page.
std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// The ink's bounding box, or an empty box.
struct InkBox {
    // The right and bottom edges are one past the last ink pixel, so right - left is the width.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left; }
};

// The ink's bounding box within the columns [left, right).
InkBox InkBoxIn(const RenderedPage& page, int32_t left, int32_t right) {
    // Starts inside out, with left at the page's width and right at 0. The first ink pixel pulls
    // both into place; without ink, right stays at or below left and empty() holds.
    InkBox box{page.width(), page.height(), 0, 0};
    for (int32_t y = 0; y < page.height(); ++y) {
        // The column range is clamped to the page, so callers may pass limits beyond a narrow one.
        for (int32_t x = std::max(0, left); x < std::min(right, page.width()); ++x) {
            if (page.IsBlank(x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

InkBox InkBoxOf(const RenderedPage& page) { return InkBoxIn(page, 0, page.width()); }

// Finds the longest unbroken stretch of dark pixels in a row. A pixel counts as dark when its
// three channels are all below 128, so a pale smoothed pixel ends the run.
int LongestDarkRun(const RenderedPage& page, int32_t y) {
    int longest = 0;
    int run = 0;
    for (int32_t x = 0; x < page.width(); ++x) {
        const Rgb pixel = page.At(x, y);
        run = (pixel.red < 128 && pixel.green < 128 && pixel.blue < 128) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The rows whose dark run spans nearly the whole width of the ink.
std::vector<int32_t> RowsCrossedByALine(const RenderedPage& page, const InkBox& box) {
    std::vector<int32_t> rows;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        // Nine tenths leaves room for faint ends: for ink 100 pixels wide, a run of 90 is enough.
        if (LongestDarkRun(page, y) >= (box.right - box.left) * 9 / 10) rows.push_back(y);
    }
    return rows;
}

TEST(PagePixels, RedBoxLandsInsideTheBodyMargin) {
    const auto page = RenderHtml(Page("<div style=\"width:100px;height:50px;background:red\"></div>"));
    // The body margin is 8, so the box covers columns 8 to 107 and rows 8 to 57. Two opposite
    // corners are probed inside, then one pixel beyond each side.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->At(8, 8), kRed);
    EXPECT_EQ(page->At(107, 57), kRed);
    EXPECT_EQ(page->At(7, 8), kWhite);
    EXPECT_EQ(page->At(8, 7), kWhite);
    EXPECT_EQ(page->At(108, 30), kWhite);
    EXPECT_EQ(page->At(50, 58), kWhite);
    // The count shows that nothing else on the page was drawn.
    EXPECT_EQ(page->InkIn(0, 0, page->width(), page->height()), 100 * 50);
}

struct DecorationCase {
    const char* name;
    const char* open;
    const char* close;
    // Selects which of the two position checks a row gets.
    bool through_the_middle;  // else under the text
};

// Failures name the row.
void PrintTo(const DecorationCase& row, std::ostream* out) { *out << row.name; }

class TextDecoration : public ::testing::TestWithParam<DecorationCase> {};

TEST_P(TextDecoration, DrawsALineAcrossTheText) {
    const DecorationCase& c = GetParam();
    // The undecorated picture tells where the letters themselves lie, which the decorated one
    // cannot, as its line adds ink.
    const auto plain = RenderHtml(Page("<p>mmmmmmmmmm</p>"));
    const auto decorated = RenderHtml(Page(std::string("<p>") + c.open + "mmmmmmmmmm" + c.close + "</p>"));
    ASSERT_TRUE(plain && decorated);
    const InkBox text = InkBoxOf(*plain);
    ASSERT_FALSE(text.empty());
    // The letters alone must not look like a line, or finding one in the decorated picture would
    // prove nothing.
    EXPECT_TRUE(RowsCrossedByALine(*plain, text).empty());

    // Measured afresh, because the line may widen the ink, and the nine tenths are taken of that
    // width.
    const InkBox box = InkBoxOf(*decorated);
    const std::vector<int32_t> rows = RowsCrossedByALine(*decorated, box);
    ASSERT_FALSE(rows.empty());
    if (c.through_the_middle) {
        // Strictly between the first and last rows of the letters.
        EXPECT_GT(rows.front(), text.top);
        EXPECT_LT(rows.back(), text.bottom - 1);
    } else {
        // text.bottom is one past the last row of the letters, so this asks for a line wholly
        // beneath them.
        EXPECT_GE(rows.front(), text.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, TextDecoration,
                         ::testing::Values(DecorationCase{"Del", "<del>", "</del>", true},
                                           DecorationCase{"S", "<s>", "</s>", true},
                                           DecorationCase{"Strike", "<strike>", "</strike>", true},
                                           DecorationCase{"U", "<u>", "</u>", false},
                                           DecorationCase{"Ins", "<ins>", "</ins>", false}),
                         [](const ::testing::TestParamInfo<DecorationCase>& info) { return info.param.name; });

struct ScriptCase {
    const char* name;
    const char* element;
    bool raised;
};

// Failures name the row.
void PrintTo(const ScriptCase& row, std::ostream* out) { *out << row.name; }

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, SitAboveOrBelowTheBaseline) {
    // The script's glyph beside one of the line's own size, each in a
    // column of its own.
    const std::string element = GetParam().element;
    // The 40 pixel spacer puts the script well to the right of column 30, which divides the two
    // measurements below.
    const auto page = RenderHtml(Page("<p>x<span style=\"display:inline-block;width:40px\"></span><" + element + ">x</" + element +
                                      "></p>"));
    ASSERT_TRUE(page);
    const InkBox level = InkBoxIn(*page, 0, 30);
    const InkBox moved = InkBoxIn(*page, 30, 100);
    ASSERT_FALSE(level.empty() || moved.empty());
    // Rows count downwards, so a raised glyph has the smaller bottom. The margins of 4 and 2
    // pixels keep a mere rounding difference from passing as a shift.
    if (GetParam().raised) {
        EXPECT_LT(moved.bottom, level.bottom - 4);
    } else {
        EXPECT_GT(moved.bottom, level.bottom + 2);
    }
}

TEST(PagePixels, ListDiscIsDrawnWhereBrowsersDrawIt) {
    // 16px Liberation Serif: ascent 14, so a 5 pixel disc 7 pixels below
    // the line's top (16), 11 pixels before the item's text at x 48; its
    // ink as in Chromium's picture of the page.
    const auto page = RenderHtml("<!DOCTYPE html><ul><li>x</li></ul>");
    ASSERT_TRUE(page);
    // Stopping at column 45 leaves out the item's text, which starts at 48.
    const InkBox disc = InkBoxIn(*page, 0, 45);
    // The numbers follow from the figures above: the right edge is 48 - 11 = 37, the left 37 - 5 =
    // 32, the top 16 + 7 = 23 and the bottom 23 + 5 = 28.
    EXPECT_EQ(disc.left, 32);
    EXPECT_EQ(disc.right, 37);
    EXPECT_EQ(disc.top, 23);
    EXPECT_EQ(disc.bottom, 28);
}

INSTANTIATE_TEST_SUITE_P(Elements, Scripts,
                         ::testing::Values(ScriptCase{"Sup", "sup", true}, ScriptCase{"Sub", "sub", false}),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(PagePixels, JapaneseGlyphsAreDrawnAndDistinct) {
    const auto sun = RenderHtml(Page("<p>\xE6\x97\xA5</p>"));      // 日
    const auto book = RenderHtml(Page("<p>\xE6\x9C\xAC</p>"));     // 本
    const auto kana = RenderHtml(Page("<p>\xE3\x81\x82</p>"));     // あ
    ASSERT_TRUE(sun && book && kana);
    // Some ink has to be there first, as blank pictures could not show whether glyphs were found.
    EXPECT_GT(sun->InkIn(0, 0, 100, sun->height()), 20);
    EXPECT_GT(kana->InkIn(0, 0, 100, kana->height()), 20);
    // A missing glyph would be drawn as the same box for every character.
    EXPECT_NE(sun->pixels, book->pixels);
    EXPECT_NE(sun->pixels, kana->pixels);
}

// The pages are std::string rather than C strings because UTF-16 text and the row with a trailing
// NUL contain zero bytes.
struct SamePictureCase {
    const char* name;
    std::string page;
    std::string reference;
};

// Failures name the row.
void PrintTo(const SamePictureCase& row, std::ostream* out) { *out << row.name; }

class SamePicture : public ::testing::TestWithParam<SamePictureCase> {};

TEST_P(SamePicture, AsItsReference) {
    const auto page = RenderHtml(GetParam().page);
    const auto reference = RenderHtml(GetParam().reference);
    ASSERT_TRUE(page && reference);
    EXPECT_EQ(page->width(), reference->width());
    EXPECT_EQ(page->height(), reference->height());
    // Compared inside EXPECT_TRUE so that a failure does not print two whole pixel buffers.
    EXPECT_TRUE(page->pixels == reference->pixels);
    // Two blank pictures would be equal as well, so the reference has to contain ink.
    EXPECT_GT(reference->InkIn(0, 0, reference->width(), reference->height()), 0);
}

// These serve both as references and as the text that the rows below encode, so a wrongly decoded
// row shows other glyphs than its reference.
const std::string kJapanesePage = Page("<p>" + kJapanese + "</p>");
const std::string kFrenchPage = Page("<p>" + kFrench + "</p>");

// The body holds the same paragraph as the pages above, so a declaration in the head must change
// the decoding and not the picture.
std::string WithHead(const std::string& head, const std::string& text) {
    return "<html><head>" + head + "</head><body><p>" + text + "</p></body></html>";
}

// Rows come in three kinds: a byte order mark put in front of the bytes, an encoding declared in a
// meta element, and no declaration at all, where the encoding has to be worked out from the bytes.
// The trailing NUL is built with std::string(1, '\0'), since appending the literal "\0" would add
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SamePicture,
    ::testing::Values(
        SamePictureCase{"Utf8Mark", "\xEF\xBB\xBF" + kJapanesePage, kJapanesePage},
        SamePictureCase{"Utf16LittleEndianMark", "\xFF\xFE" + Encoded(kJapanesePage, "UTF-16LE"), kJapanesePage},
        SamePictureCase{"Utf16BigEndianMark", "\xFE\xFF" + Encoded(kJapanesePage, "UTF-16BE"), kJapanesePage},
        SamePictureCase{"MetaCharsetShiftJis", Encoded(WithHead("<meta charset=\"Shift_JIS\">", kJapanese), "CP932"),
                        kJapanesePage},
        SamePictureCase{"HttpEquivEucJp",
                        Encoded(WithHead("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\">",
                                         kJapanese),
                                "EUC-JP"),
                        kJapanesePage},
        SamePictureCase{"PlainUtf8WithTerminatingNul", kJapanesePage + std::string(1, '\0'), kJapanesePage},
        SamePictureCase{"UndeclaredShiftJis", Encoded(kJapanesePage, "CP932"), kJapanesePage},
        SamePictureCase{"UndeclaredWindows1252", Encoded(kFrenchPage, "WINDOWS-1252"), kFrenchPage},
        SamePictureCase{"DeclaredWindows1252", Encoded(WithHead("<meta charset=windows-1252>", kFrench), "WINDOWS-1252"),
                        kFrenchPage}),
    [](const ::testing::TestParamInfo<SamePictureCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Markup, SamePicture,
    ::testing::Values(
        SamePictureCase{"TabInPreformattedText", Page("<pre>ab\tc\n\td</pre>"), Page("<pre>ab      c\n        d</pre>")},
        SamePictureCase{"DoubleBreakLeavesAnEmptyLine", Page("<p>a<br><br>b</p>"), Page("<p>a<br>&nbsp;<br>b</p>")},
        // In quirks mode, as framed pages are, the paragraph's top margin
        // goes at the top of the body.
        SamePictureCase{"BreakAfterTextLeavesNone", Page("<p>a<br>b<br>c</p>"),
                        Page("<div style=\"margin:0 0 16px\"><div>a</div><div>b</div><div>c</div></div>")},
        SamePictureCase{"NetworkImageIsNotFetched",
                        Page("<p>a<img src=\"https://example.org/x.png\" width=\"40\" height=\"20\">b</p>"),
                        Page("<p>a<img src=\"missing.png\" width=\"40\" height=\"20\">b</p>")},
        SamePictureCase{"NetworkStyleSheetIsNotFetched",
                        "<html><head><link rel=\"stylesheet\" href=\"http://example.org/s.css\"></head><body><p>x</p>"
                        "</body></html>",
                        Page("<p>x</p>")},
        SamePictureCase{"BodyBorderIsRemoved", "<html><body style=\"border: 10px solid blue\"><p>x</p></body></html>",
                        Page("<p>x</p>")},
        SamePictureCase{"LowerAlphaListType", Page("<ol type=\"a\"><li>one</li><li>two</li></ol>"),
                        Page("<ol style=\"list-style-type:lower-alpha\"><li>one</li><li>two</li></ol>")},
        SamePictureCase{"UpperAlphaListType", Page("<ol type=\"A\"><li>one</li><li>two</li></ol>"),
                        Page("<ol style=\"list-style-type:upper-alpha\"><li>one</li><li>two</li></ol>")},
        SamePictureCase{"TableHeadLikeBody", Page("<table><thead><tr><th>a</th><th>b</th></tr></thead></table>"),
                        Page("<table><tbody><tr><th>a</th><th>b</th></tr></tbody></table>")},
        SamePictureCase{"CellPadding", Page("<table cellpadding=\"6\"><tr><td>a</td><td>b</td></tr></table>"),
                        Page("<table><tr><td style=\"padding:6px\">a</td><td style=\"padding:6px\">b</td></tr></table>")},
        SamePictureCase{"BodyBackgroundAttribute", "<html><body bgcolor=\"#ffeeaa\"><p>x</p></body></html>",
                        "<html><body style=\"background-color:#ffeeaa\"><p>x</p></body></html>"}),
    [](const ::testing::TestParamInfo<SamePictureCase>& info) { return info.param.name; });

TEST(PagePixels, BodyBackgroundCoversTheWholePage) {
    const auto page = RenderHtml("<html><body style=\"background:#0000ff\"><p>x</p></body></html>");
    ASSERT_TRUE(page);
    // Both corners lie in the body's margin, outside its box, so the colour must have spread from
    // the body to the page.
    EXPECT_EQ(page->At(0, 0), kBlue);
    EXPECT_EQ(page->At(page->width() - 1, page->height() - 1), kBlue);
}

TEST(PageImages, LocalImageResolvesAgainstTheFilesFolder) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "img");
    ASSERT_TRUE(testing::WriteSolidPng(folder / "img" / "blue.png", 20, 10, 0, 0, 255));
    const std::string html = Page("<img src=\"img/blue.png\" style=\"display:block\"><p>after</p>");
    // The page lies beside the img folder, so "img/blue.png" resolves only if the engine knows
    // where the page came from.
    testing::WriteFile(folder / "page.html", html);

    HtmlDocument from_file;
    ASSERT_TRUE(LoadHtmlFromFile(from_file, (folder / "page.html").c_str()));
    const auto drawn = testing::RasteriseDocument(*from_file);
    ASSERT_TRUE(drawn);
    // At 20 x 10 inside the 8 pixel margin, the picture covers columns 8 to 27 and rows 8 to 17;
    // column 28 is the first outside.
    EXPECT_EQ(drawn->At(8, 8), kBlue);
    EXPECT_EQ(drawn->At(27, 17), kBlue);
    EXPECT_EQ(drawn->At(28, 17), kWhite);

    // From memory there is no folder: the broken-image icon stands in the
    // picture's place, and the rest is drawn.
    const auto from_memory = RenderHtml(html);
    ASSERT_TRUE(from_memory);
    EXPECT_FALSE(from_memory->At(8, 8) == kBlue);
    EXPECT_FALSE(from_memory->At(27, 17) == kBlue);
    // The region is 16 x 16, or 256 pixels, so more than 100 with ink means an icon rather than a
    // thin outline.
    EXPECT_GT(from_memory->InkIn(8, 8, 24, 24), 100);
    EXPECT_GT(from_memory->InkIn(0, 24, 100, from_memory->height()), 0);
}

TEST(PageImages, FileUrlAndDataUriImagesAreDrawn) {
    TempFolder folder;
    ASSERT_TRUE(testing::WriteSolidPng(folder / "red.png", 12, 12, 255, 0, 0));
    // The same file's bytes go into the data URI, so both images are red and only the way they are
    // loaded differs.
    const std::string data_uri = testing::PngDataUri(testing::ReadFile(folder / "red.png"));
    const auto page = RenderHtml(Page("<img src=\"file://" + (folder / "red.png").string() + "\"><img src=\"" +
                                      data_uri + "\" width=\"24\" height=\"24\">"));
    ASSERT_TRUE(page);
    // The larger image fills rows 8 to 31, so the small one starts at row 32 - 12 = 20, the row
    // probed here.
    EXPECT_EQ(page->At(10, 20), kRed);  // the file, 12 x 12, bottom-aligned with the larger one
    // It starts at column 8 + 12 = 20 and, scaled, reaches column 43; unscaled it would start
    // lower than row 10.
    EXPECT_EQ(page->At(30, 10), kRed);  // the data URI, scaled to 24 x 24
}

TEST(PageImages, ScaledImageFillsItsBox) {
    TempFolder folder;
    ASSERT_TRUE(testing::WriteSolidPng(folder / "b.png", 4, 4, 0, 0, 255));
    testing::WriteFile(folder / "page.html",
                       Page("<img src=\"b.png\" width=\"64\" height=\"32\" style=\"display:block\">"));
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromFile(slot, (folder / "page.html").c_str()));
    const auto page = testing::RasteriseDocument(*slot);
    ASSERT_TRUE(page);
    // The 4 x 4 picture is stretched to columns 8 to 71 and rows 8 to 39. The corner pixels must
    // be pure blue, so scaling may not blend the edges with the white around them.
    EXPECT_EQ(page->At(8, 8), kBlue);
    EXPECT_EQ(page->At(71, 39), kBlue);
    EXPECT_EQ(page->At(72, 20), kWhite);
}

struct FormatCase {
    // Used both as the test's name and to choose the writer of the image, so the two have to stay
    // in step.
    const char* name;
    const char* file_name;
};

// Failures name the row.
void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }

class ImageFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    // A red image of the row's format in the folder.
    bool WriteImage(const std::filesystem::path& path) {
        const std::string name = GetParam().name;
        if (name == "Png") return testing::WriteSolidPng(path, 8, 8, 255, 0, 0);
        if (name == "Jpeg") return testing::WriteSolidJpeg(path, 8, 8, 255, 0, 0);
        // Names other than Png and Jpeg end up here, so a row for a further format needs a branch
        // of its own.
        testing::WriteFile(path, testing::RedPixelGif());
        return true;
    }
};

TEST_P(ImageFormats, AreDrawnFromFilesAndDataUris) {
    TempFolder folder;
    const std::filesystem::path image = folder / GetParam().file_name;
    ASSERT_TRUE(WriteImage(image));
    // The type given does not name a real format, so the image has to be recognised by its bytes.
    const std::string data_uri = testing::DataUri("image/x", testing::ReadFile(image));
    // The images stand side by side without a space between them: the file in columns 8 to 27, the
    // data URI in 28 to 47. A line height of 0 keeps the text line from adding height of its own.
    const std::string html = Page("<div style=\"line-height:0\"><img src=\"" + std::string(GetParam().file_name) +
                                  "\" width=\"20\" height=\"20\"><img src=\"" + data_uri +
                                  "\" width=\"20\" height=\"20\"></div>");
    testing::WriteFile(folder / "page.html", html);
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromFile(slot, (folder / "page.html").c_str()));
    const auto page = testing::RasteriseDocument(*slot);
    ASSERT_TRUE(page);
    // Each column is the middle of one image.
    for (const int32_t x : {18, 38}) {
        const Rgb pixel = page->At(x, 18);
        // JPEG does not keep colours exactly, so near red is accepted for the three formats alike.
        EXPECT_GT(pixel.red, 240) << "at x " << x;
        EXPECT_LT(pixel.green, 16) << "at x " << x;
        EXPECT_LT(pixel.blue, 16) << "at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageFormats,
                         ::testing::Values(FormatCase{"Png", "a.png"}, FormatCase{"Jpeg", "a.jpg"},
                                           FormatCase{"Gif", "a.gif"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(PageImages, BaseElementStillAppliesAfterTheBodyStyleIsSet) {
    // The drive sets the body's style, which makes the page parse again.
    TempFolder folder;
    std::filesystem::create_directories(folder / "sub");
    ASSERT_TRUE(testing::WriteSolidPng(folder / "sub" / "blue.png", 10, 10, 0, 0, 255));
    testing::WriteFile(folder / "page.html",
                       "<html><head><base href=\"sub/\"></head><body><img src=\"blue.png\" style=\"display:block\">"
                       "</body></html>");
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromFile(slot, (folder / "page.html").c_str()));
    const auto page = testing::RasteriseDocument(*slot);
    ASSERT_TRUE(page);
    // The only blue.png is in sub, so blue inside columns 8 to 17 means that the base was used for
    // the picture.
    EXPECT_EQ(page->At(12, 12), kBlue);
}

TEST(PageStyles, LocalLinkedStyleSheetApplies) {
    TempFolder folder;
    // The div has no content and no style of its own; both its size and its colour come from this
    // file.
    testing::WriteFile(folder / "style.css", "div { width: 30px; height: 30px; background: #0000ff; }");
    testing::WriteFile(folder / "page.html",
                       "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body><div></div></body></html>");
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromFile(slot, (folder / "page.html").c_str()));
    const auto page = testing::RasteriseDocument(*slot);
    ASSERT_TRUE(page);
    // The box covers 8 to 37 both ways, so column 20 is inside and column 40 outside.
    EXPECT_EQ(page->At(20, 20), kBlue);
    EXPECT_EQ(page->At(40, 20), kWhite);
}

TEST(PagePixels, OverflowHiddenClipsItsContent) {
    const auto page = RenderHtml(Page("<div style=\"width:50px;height:20px;overflow:hidden\">"
                                      "<div style=\"width:200px;height:100px;background:red\"></div></div>"));
    ASSERT_TRUE(page);
    // The outer box shows columns 8 to 57 and rows 8 to 27. The inner one would reach column 207
    // and row 107, so the two white probes would be red without the clipping.
    EXPECT_EQ(page->At(30, 15), kRed);
    EXPECT_EQ(page->At(70, 15), kWhite);
    EXPECT_EQ(page->At(30, 30), kWhite);
    EXPECT_EQ(page->height(), 8 + 20 + 8);  // what is clipped does not count either
}

TEST(PageSize, TallerThanACairoSurface) {
    const auto page = RenderHtml(
        Page("<div style=\"height:40000px\"></div><div style=\"height:10px;background:#0000ff\"></div>"), {50, 50});
    ASSERT_TRUE(page);
    // The 16 is the body's margin, 8 above and 8 below. The total of 40,026 rows is more than the
    // 32,767 that one cairo surface can hold.
    EXPECT_EQ(page->height(), 40000 + 10 + 16);
    // The blue box covers rows 40,008 to 40,017, so this is near its middle; row 40,000 still
    // belongs to the spacer.
    EXPECT_EQ(page->At(20, 40000 + 8 + 5), kBlue);
    EXPECT_EQ(page->At(20, 40000), kWhite);
}

TEST(PageSize, TextAcrossTheEdgeOfADrawingBandIsDrawnWhole) {
    // The same line near the top of the page and straddling row 8,192, the
    // cairo surface limit (32,767) and twice that; each must look the same.
    const auto at = [](int spacer) {
        // With the paragraph's margin at 0, the line's top is at the spacer's height plus the 8
        // pixel body margin.
        return RenderHtml(Page("<div style=\"height:" + std::to_string(spacer) +
                               "px\"></div><p style=\"margin:0\">Mj Wg Mj Wg</p>"),
                          {200, 50});
    };
    const auto reference = at(100);
    ASSERT_TRUE(reference);
    // The reference has to show the line, or blank pages would match it.
    ASSERT_GT(reference->InkIn(0, 108, 200, 140), 50);
    // The line's top is 8 rows below each spacer: 8,188 crosses 8,192, the next three tops from
    // 32,758 to 32,768 lie around 32,767, and 65,533 crosses 65,534.
    for (const int spacer : {8180, 32750, 32755, 32760, 65525}) {
        const auto page = at(spacer);
        ASSERT_TRUE(page) << spacer;
        for (int32_t row = 0; row < 32; ++row) {
            for (int32_t x = 0; x < 200; ++x) {
                // An assertion, so the first differing pixel ends the test instead of reporting up
                // to 6,400 of them.
                ASSERT_EQ(page->At(x, spacer + 8 + row), reference->At(x, 108 + row))
                    << "spacer " << spacer << ", row " << row << " of the line, column " << x;
            }
        }
    }
}

// Each drawing band walks only the elements that can paint into it; boxes
// that lie far from their parents in the page must still be drawn in theirs.
TEST(PageSize, BoxesAwayFromTheirParentsAreDrawnInTheirBand) {
    // The probes follow from the 8 pixel body margin. The placed box covers rows 20,008 to 20,027,
    // far from its 10 pixel parent. The pulled-up box starts at 8 + 8,300 - 400 = 7,908, above row
    // 8,192 although the flow had reached 8,308. The float covers 8,188 to 8,487, while its parent
    // ends at row 8,192.
    const struct {
        const char* name;
        std::string body;
        int32_t x, y;  // a pixel that the blue box covers
    } cases[] = {
        {"absolutely placed far below its parent",
         "<div style=\"position:relative;height:10px\"><div style=\"position:absolute;top:20000px;left:0;"
         "width:50px;height:20px;background:#0000ff\"></div></div><div style=\"height:30000px\"></div>",
         20, 20010},
        {"pulled up into the band above by a negative margin",
         "<div style=\"height:8300px\"></div><div style=\"margin-top:-400px;height:20px;background:#0000ff\"></div>",
         20, 7910},
        {"a float that hangs below its short parent",
         "<div style=\"height:8180px\"></div><div style=\"height:5px\"><div style=\"float:left;width:50px;"
         "height:300px;background:#0000ff\"></div></div><div style=\"height:600px\"></div>",
         20, 8400},
    };
    for (const auto& c : cases) {
        const auto page = RenderHtml(Page(c.body), {200, 50});
        ASSERT_TRUE(page) << c.name;
        EXPECT_EQ(page->At(c.x, c.y), kBlue) << c.name;
    }
}

TEST(PageSize, WiderThanACairoSurface) {
    const auto page = RenderHtml(Page("<div style=\"width:33000px;height:10px;background:#0000ff\"></div>"), {50, 50});
    ASSERT_TRUE(page);
    // The box starts after the left margin, so the page is 8 + 33,000 wide; no right margin is
    // added beyond content that overflows the body.
    EXPECT_EQ(page->width(), 33008);
    EXPECT_EQ(page->At(32900, 12), kBlue);
    // The last column and last row of the box: it ends with the page on the right and at row 8 +
    // 10 - 1 = 17 below.
    EXPECT_EQ(page->At(33007, 17), kBlue);
    EXPECT_EQ(page->At(33007, 18), kWhite);
}

}  // namespace
}  // namespace vellis
