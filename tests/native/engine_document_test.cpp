// The native engine through the engine interface: loading into a request's
// slot, properties by path and the measured page size.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "render/document_loading.h"
#include "render/html_engine.h"
#include "tests/native/page_rendering.h"
#include "tests/support/temp_folder.h"
#include "tests/support/created_document.h"

namespace vellis {
namespace {

using testing::MeasureHtml;
using testing::TempFolder;
using testing::WriteFile;

// Drives the native engine from the outside: it loads pages from memory, streams and files, reads
// and puts properties by path, and measures or draws the layout. Slot tests check which document
// an HtmlDocument holds after a load that succeeded or failed; the ready state tells a loaded
// document from a fresh one. Layout tests compare sizes and pixels, mostly between two pages or
// two passes, so that they depend little on the fonts. The ready state comes back as "(failed)"
// when the property cannot be read, which matches no expected state.
std::wstring ReadyState(EngineDocument& document) {
    const PropertyRead read = document.ReadProperty(L".readyState");
    return read.status == PropertyRead::Status::Value ? read.value : L"(failed)";
}

Status LoadFromMemory(HtmlDocument& slot, const std::string& html) {
    // The byte count goes along with the pointer, so the terminating null is not part of the page.
    return LoadHtmlFromMemory(slot, html.data(), static_cast<uint32_t>(html.size()));
}

// Draws the page to learn its height; -1, which no page can have, means that there was no picture.
int32_t MeasuredHeight(EngineDocument& document) {
    const auto page = testing::RasteriseDocument(document);
    return page ? page->height() : -1;
}

TEST(EngineSlot, MemoryLoadPutsACompleteDocumentInTheSlot) {
    HtmlDocument slot;
    ASSERT_TRUE(LoadFromMemory(slot, "<p>hello</p>"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(ReadyState(*slot), L"complete");
}

TEST(EngineSlot, ALoadReplacesTheDocumentInTheSlot) {
    HtmlDocument slot;
    ASSERT_TRUE(LoadFromMemory(slot, "<div style=\"height:300px\"></div>"));
    ASSERT_TRUE(LoadFromMemory(slot, "<p>short</p>"));
    // The first page's block alone is 300 pixels high, so the limit of 100 fails if that page is
    // still in the slot.
    EXPECT_LT(MeasuredHeight(*slot), 100);
}

TEST(EngineSlot, AFailedFileLoadKeepsTheNewDocument) {
    TempFolder folder;
    HtmlDocument slot;
    // The slot is filled first so that the checks below can tell a replaced document from one that
    // was kept.
    ASSERT_TRUE(LoadFromMemory(slot, "<p>earlier</p>"));
    const std::string missing = (folder / "missing.html").string();
    const Status loaded = LoadHtmlFromFile(slot, missing.c_str());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(Describe(loaded.failure()), "cannot read '" + missing + "': No such file or directory");
    ASSERT_NE(slot, nullptr);
    // A fresh document, not the earlier complete one.
    EXPECT_EQ(ReadyState(*slot), L"uninitialized");
    EXPECT_EQ(slot->GetBody(), nullptr);
}

TEST(EngineSlot, AFolderIsNoFileToLoad) {
    TempFolder folder;
    HtmlDocument slot;
    const Status loaded = LoadHtmlFromFile(slot, folder.path().c_str());
    ASSERT_FALSE(loaded);
    // The reason is the system's own text for the error, here that of EISDIR.
    EXPECT_EQ(Describe(loaded.failure()), "cannot read '" + folder.path().string() + "': Is a directory");
    EXPECT_NE(slot, nullptr);
}

TEST(EngineSlot, FileLoadReadsTheWholeFile) {
    TempFolder folder;
    WriteFile(folder / "page.html", "<div style=\"height:700px\"></div><p>end</p>");
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromFile(slot, (folder / "page.html").c_str()));
    EXPECT_EQ(ReadyState(*slot), L"complete");
    EXPECT_GT(MeasuredHeight(*slot), 700);
}

// Nested(2) gives two div elements around the word "deep", inside html and body.
std::string Nested(int depth) {
    std::string html = "<html><body>";
    for (int i = 0; i < depth; ++i) html += "<div>";
    html += "deep";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html + "</body></html>";
}

TEST(EngineSlot, DeeplyNestedPagesRenderTheirFirstLevels) {
    HtmlDocument slot;
    ASSERT_TRUE(LoadFromMemory(slot, Nested(150)));
    const int32_t height = MeasuredHeight(*slot);
    EXPECT_GT(height, 0);
    // A page of 20000 levels must still load and come out exactly as high as the one of 150, so
    // depth alone neither fails the load nor changes the height.
    ASSERT_TRUE(LoadFromMemory(slot, Nested(20000)));
    EXPECT_EQ(MeasuredHeight(*slot), height);
}

TEST(EngineSlot, PagesOfMoreWordsThanAnyPictureHoldsAreRefusedBeforeParsing) {
    std::string html = "<html><body><p>";
    // The count in the message, 2000003, is 2 * 1000001 + 1, so this many words is enough to pass
    // the limit of 2000000.
    for (int i = 0; i < 1000001; ++i) html += "w ";
    HtmlDocument slot;
    const Status loaded = LoadFromMemory(slot, html);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure().reason, FailureReason::PageTooLarge);
    EXPECT_EQ(Describe(loaded.failure()), "page too large: a page of 2000003 elements and words, more than 2000000");
}

TEST(EngineSlot, PagesTheTreeBuilderMakesTooDeepAreRefused) {
    // Formatting elements that a division's end closes are opened again in
    // the next division, around what it holds: the tree grows by hundreds of
    // levels a division, which the structure limits do not follow.
    std::string html = "<html><body>";
    for (int division = 0; division < 6; ++division) {
        html += "<div>";
        // The ids run from 0 to 2399 and must differ: an HTML tree builder reopens at most three
        // formatting elements with the same tag and attributes, so equal ones would not pile up.
        // With distinct ids the second division holds 800 levels of b and the third 1200, which is
        // already past the limit of 1000.
        for (int i = 0; i < 400; ++i) html += "<b id=" + std::to_string(division * 400 + i) + ">";
        html += "x</div>";
    }
    HtmlDocument slot;
    const Status loaded = LoadFromMemory(slot, html + "</body></html>");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(Describe(loaded.failure()), "the document cannot be laid out: elements nested deeper than 1000 levels");
    // A refused page leaves the slot as a failed file load does, with a fresh document that has
    // loaded nothing.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(ReadyState(*slot), L"uninitialized");
}

TEST(EngineProperties, ReadyStateBeforeAndAfterLoading) {
    std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ReadyState(*document), L"uninitialized");
    // 8 is the length of the markup without its terminating null.
    ASSERT_TRUE(document->LoadFromStream("<p>x</p>", 8));
    EXPECT_EQ(ReadyState(*document), L"complete");
    // Automation resolves member names without regard to case.
    const PropertyRead shouted = document->ReadProperty(L"READYSTATE");
    EXPECT_EQ(shouted.status, PropertyRead::Status::Value);
    EXPECT_EQ(shouted.value, L"complete");
}

struct UnknownPath {
    const char* name;
    const wchar_t* path;
};

// Failures name the row.
void PrintTo(const UnknownPath& row, std::ostream* out) { *out << row.name; }

class UnknownPaths : public ::testing::TestWithParam<UnknownPath> {};

TEST_P(UnknownPaths, FailToRead) {
    std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
    // The page is loaded first, so that a failed read is due to the path and not to an empty
    // document.
    ASSERT_TRUE(document->LoadFromStream("<p>x</p>", 8));
    EXPECT_EQ(document->ReadProperty(GetParam().path).status, PropertyRead::Status::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnknownPaths,
    ::testing::Values(UnknownPath{"Empty", L""}, UnknownPath{"OnlyADot", L"."}, UnknownPath{"NoSuchMember", L".title2"},
                      UnknownPath{"EmptyMemberName", L".body..style"}, UnknownPath{"BodyItself", L".body"},
                      UnknownPath{"NoSuchStyle", L".body.style.noSuchThing"},
                      UnknownPath{"StyleOfAnotherElement", L".head.style.borderWidth"},
                      UnknownPath{"ReadyStateOfTheBody", L".body.readyState"}),
    [](const ::testing::TestParamInfo<UnknownPath>& info) { return info.param.name; });

TEST(EngineProperties, BodyStyleReadsBackWhatWasPut) {
    std::unique_ptr<EngineDocument> document = testing::CreatedDocumentOrNull();
    ASSERT_TRUE(document->LoadFromStream("<p>x</p>", 8));
    // A known style that was never put reads as an empty value, whereas an unknown one fails.
    const PropertyRead unset = document->ReadProperty(L".body.style.borderWidth");
    EXPECT_EQ(unset.status, PropertyRead::Status::Value);
    EXPECT_EQ(unset.value, L"");
    document->PutProperty(L".body.style.borderWidth", L"0");
    // The path works without its leading dot, and OVERFLOW is found again below as overflow.
    document->PutProperty(L"body.style.OVERFLOW", L"hidden");
    EXPECT_EQ(document->ReadProperty(L".body.style.borderWidth").value, L"0");
    EXPECT_EQ(document->ReadProperty(L".body.style.overflow").value, L"hidden");
}

TEST(EngineProperties, PutsToUnknownPathsAreIgnored) {
    const std::string page = "<p>text</p>";
    HtmlDocument slot;
    ASSERT_TRUE(LoadFromMemory(slot, page));
    slot->PutProperty(L".body.style.noSuchThing", L"1");
    slot->PutProperty(L".nothing", L"1");
    // A semicolon would end the declaration and begin a second one, so the whole value is dropped
    // and margin stays empty.
    slot->PutProperty(L".body.style.margin", L"40px; color: red");  // not a plain value
    EXPECT_EQ(slot->ReadProperty(L".nothing").status, PropertyRead::Status::Failed);
    EXPECT_EQ(slot->ReadProperty(L".body.style.margin").value, L"");
    // The height must equal that of the same page without any puts, which shows that none of them
    // reached the layout.
    EXPECT_EQ(MeasuredHeight(*slot), MeasureHtml(page)->height);
}

TEST(EngineProperties, ABodyStylePutChangesTheLayout) {
    HtmlDocument slot;
    ASSERT_TRUE(LoadFromMemory(slot, "<!DOCTYPE html><p>text</p>"));
    const int32_t before = MeasuredHeight(*slot);
    slot->PutProperty(L".body.style.margin", L"100px");
    // At first each edge shows the paragraph's 16px, the larger of the two collapsed margins;
    // afterwards it shows the body's 100px. The page grows by 84 at the top and at the bottom, 168
    // in all.
    EXPECT_EQ(MeasuredHeight(*slot), before + 2 * (100 - 16));  // the paragraph's margins collapsed with 8px
}

// The bounds are inclusive. Where text decides the size they leave room for different fonts; equal
// bounds such as 800 and 800 demand an exact size.
struct SizeCase {
    const char* name;
    std::string html;
    int32_t min_width, max_width;
    int32_t min_height, max_height;
};

// Failures name the row.
void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }

class MeasuredSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MeasuredSize, IsTheContentsFullSize) {
    const SizeCase& c = GetParam();
    const std::optional<PixelSize> size = MeasureHtml(c.html);
    ASSERT_TRUE(size);
    EXPECT_GE(size->width, c.min_width);
    EXPECT_LE(size->width, c.max_width);
    EXPECT_GE(size->height, c.min_height);
    EXPECT_LE(size->height, c.max_height);
}

// One word of 300 letters offers no place to break. The range of 1500 to 4000 allows for letters
// between 5 and about 13 pixels wide.
const std::string kLongLine(300, 'w');

// The width does not fall below the layout's 800 but grows with content that sticks out. The room
// above a given size, such as 1500 to 1520, takes in the body's margins.
INSTANTIATE_TEST_SUITE_P(
    Pages, MeasuredSize,
    ::testing::Values(
        SizeCase{"OneLineIsFarShorterThanTheInitialHeight", "<p>one line</p>", 800, 800, 30, 80},
        SizeCase{"EmptyPage", "", 800, 800, 0, 20},
        SizeCase{"TallContent", "<div style=\"height:1500px\"></div>", 800, 800, 1500, 1520},
        SizeCase{"WideTable", "<table style=\"width:2000px\"><tr><td>a</td></tr></table>", 2000, 2030, 20, 60},
        SizeCase{"WidePreformattedLine", "<pre>" + kLongLine + "</pre>", 1500, 4000, 20, 80},
        SizeCase{"WideImage", "<img style=\"width:1800px;height:10px\" src=\"none.png\">", 1800, 1830, 10, 40},
        SizeCase{"NarrowContentKeepsTheLayoutWidth", "<div style=\"width:100px;height:10px\"></div>", 800, 800, 10,
                 30}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

struct OverflowCase {
    const char* name;
    std::string css;
};

// Failures name the row.
void PrintTo(const OverflowCase& row, std::ostream* out) { *out << row.name; }

class BodyOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(BodyOverflow, ChangesNeitherSize) {
    // The table is wider than the 800 pixel layout, so a style that clipped the page would show in
    // its measured width.
    const std::string content =
        "<table style=\"width:1500px\"><tr><td>wide</td></tr></table><div style=\"height:900px\"></div><p>end</p>";
    const std::optional<PixelSize> plain = MeasureHtml("<html><body>" + content + "</body></html>");
    const std::optional<PixelSize> styled =
        MeasureHtml("<html><head><style>" + GetParam().css + "</style></head><body>" + content + "</body></html>");
    ASSERT_TRUE(plain && styled);
    EXPECT_EQ(styled->width, plain->width);
    EXPECT_EQ(styled->height, plain->height);
    // Equal sizes could also come from two pages cut off alike, so the plain page must be higher
    // than its 900px block.
    EXPECT_GT(plain->height, 900);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, BodyOverflow,
    ::testing::Values(OverflowCase{"Hidden", "body { overflow: hidden }"},
                      OverflowCase{"Scroll", "body { overflow: scroll }"},
                      OverflowCase{"FullHeightAndHidden", "html, body { height: 100%; overflow: hidden }"},
                      OverflowCase{"RootHidden", "html { overflow: hidden }"}),
    [](const ::testing::TestParamInfo<OverflowCase>& info) { return info.param.name; });

// The parameterised tests run as Pages/MeasuredSize, so this plain test can use the same suite
// name.
TEST(MeasuredSize, FollowsTheInitialWidth) {
    std::string words;
    for (int i = 0; i < 200; ++i) words += "word ";
    const std::optional<PixelSize> wide = MeasureHtml("<p>" + words + "</p>", {800, 600});
    const std::optional<PixelSize> narrow = MeasureHtml("<p>" + words + "</p>", {300, 600});
    ASSERT_TRUE(wide && narrow);
    EXPECT_EQ(narrow->width, 300);
    // With 8px body margins the text has 784 pixels in one case and 284 in the other, which makes
    // about 2.8 times as many lines; asking for twice the height leaves room for uneven breaks.
    EXPECT_GT(narrow->height, 2 * wide->height);
}

// What a layout decides and finds is let go after it: laid out at another
// width and then at the first again, the page is drawn as it was. The page
// has what the layout keeps records of: gaps and paddings in em, fractional
// line heights, links among the words of a paragraph, table rows.
TEST(EngineLayout, APageLaidOutAgainDrawsAsBefore) {
    std::string links;
    // Sixty links with plain words between them make the paragraph wrap over several lines, with
    // links in different places on them.
    for (int i = 0; i < 60; ++i) links += "<a href=\"#\">link " + std::to_string(i) + "</a> and ";
    const std::string html =
        "<!DOCTYPE html><style>p { margin: 1.17em 0; padding: 0.35em 0; line-height: 1.3 }</style>"
        "<h2>A heading</h2><p>" + links + "the end.</p><p><span style=\"padding: 0 3px\">boxed</span> text</p>"
        "<table><tr><td style=\"padding: 0.4em\">cell</td><td><p>a paragraph</p></td></tr></table>";
    HtmlDocument slot;
    ASSERT_TRUE(LoadFromMemory(slot, html));
    const std::optional<testing::RenderedPage> first = testing::RasteriseDocument(*slot);
    const std::optional<testing::RenderedPage> narrow = testing::RasteriseDocument(*slot, {400, 600});
    const std::optional<testing::RenderedPage> again = testing::RasteriseDocument(*slot);
    ASSERT_TRUE(first && narrow && again);
    // Shows that the pass in between really broke the lines differently; otherwise the comparison
    // below would prove nothing.
    EXPECT_GT(narrow->height(), first->height());
    EXPECT_EQ(again->height(), first->height());
    // Compares the pixels and not just the size, since a shifted line or gap can leave the height
    // as it was.
    EXPECT_TRUE(again->pixels == first->pixels);
}

}  // namespace
}  // namespace vellis
