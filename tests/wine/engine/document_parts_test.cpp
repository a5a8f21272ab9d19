// The document's view, body and body measurements, and what is left held
// when one of them is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/wine/engine/fake_engine_fixture.h"

namespace vellis::testing {
namespace {

using DocumentParts = FakeEngineTest;

// Distinguishes the typed getters from reads by name: the fake logs an interface call as
// "get_scrollWidth" and a named read as "get scrollWidth". The prefix "get_" therefore selects
// only interface calls, and the expected list also fixes their order.
TEST_F(DocumentParts, BodyMeasurementsComeFromIHTMLElement2) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: scroll=1000x2500");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<BodyElement> body = document->GetBody();
    ASSERT_NE(body, nullptr);
    std::unique_ptr<BodyMetrics> metrics = body->GetMetrics();
    ASSERT_NE(metrics, nullptr);
    int32_t width = 0, height = 0;
    EXPECT_TRUE(metrics->ScrollWidth(width));
    EXPECT_TRUE(metrics->ScrollHeight(height));
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 2500);
    EXPECT_EQ(FakeCallsStartingWith({"get_"}),
              (std::vector<std::string>{"get_body", "get_scrollWidth", "get_scrollHeight"}));
}

TEST_F(DocumentParts, ExtentAndDrawingReachTheDocumentAsGiven) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("<html></html>");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap({800, 600}));
    std::unique_ptr<PageView> view = document->GetView();
    ASSERT_NE(view, nullptr);
    // The extent is in hundredths of a millimetre: at 96 dots per inch, 800 pixels give 800 * 2540
    // / 96 = 21166.7, rounded to 21167, and 600 give exactly 15875. The drawing below takes pixels
    // instead, so the two calls describe one size in two units.
    view->SetExtent({21167, 15875});
    document->Draw(*canvas, {800, 600});
    // In content aspect (the fake adds " aspect=N" otherwise), into the bitmap of the canvas.
    EXPECT_EQ(FakeCallsStartingWith({"SetExtent", "Draw"}),
              (std::vector<std::string>{"SetExtent 21167x15875", "Draw 0,0,800,600 on 800x600"}));
}

// A part that the document does not offer: the request fails, and nothing
// stays held but the document.
struct MissingPartCase {
    const char* name;
    const char* content;
    // Returns true only if the part was obtained. Whatever it acquires must be released before it
    // returns, since the test compares the reference count straight afterwards.
    std::function<bool(EngineDocument&)> obtained;
};

class MissingParts : public FakeEngineTest, public ::testing::WithParamInterface<MissingPartCase> {};

TEST_P(MissingParts, AreReportedAndHoldNothing) {
    const MissingPartCase& row = GetParam();
    std::unique_ptr<EngineDocument> document = LoadedDocument(row.content);
    ASSERT_NE(document, nullptr);
    // Taken after loading, because a live document holds references of its own; the failed request
    // may not change that number.
    const long held = FakeLiveReferences();
    EXPECT_FALSE(row.obtained(*document));
    EXPECT_EQ(FakeLiveReferences(), held);
    // Releasing the document here lets the next check tell a leak by the document from one by the
    // failed request.
    document.reset();
    EXPECT_EQ(FakeLiveReferences(), 0);
}

bool MetricsObtained(EngineDocument& document) {
    std::unique_ptr<BodyElement> body = document.GetBody();
    return body && body->GetMetrics() != nullptr;
}

// Metrics are declared after the body, so they are destroyed first, and both are gone when the
// caller counts references. A missing body or missing metrics also gives false.
bool ScrollSizeRead(EngineDocument& document, bool width) {
    std::unique_ptr<BodyElement> body = document.GetBody();
    std::unique_ptr<BodyMetrics> metrics = body ? body->GetMetrics() : nullptr;
    int32_t value = 0;
    return metrics && (width ? metrics->ScrollWidth(value) : metrics->ScrollHeight(value));
}

// The parts fail at different depths. With "no-element2" the body exists but its metrics do not;
// with "no-scroll" the metrics are obtained and only the getters fail, so width and height each
// need a row.
const MissingPartCase kMissingParts[] = {
    {"NoOleObject", "fake: no-oleobject", [](EngineDocument& d) { return d.GetView() != nullptr; }},
    {"NoBody", "fake: no-body", [](EngineDocument& d) { return d.GetBody() != nullptr; }},
    {"NoIHTMLElement2", "fake: no-element2", MetricsObtained},
    {"NoScrollWidth", "fake: no-scroll", [](EngineDocument& d) { return ScrollSizeRead(d, true); }},
    {"NoScrollHeight", "fake: no-scroll", [](EngineDocument& d) { return ScrollSizeRead(d, false); }},
};

// The row's name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, MissingParts, ::testing::ValuesIn(kMissingParts),
                         [](const ::testing::TestParamInfo<MissingPartCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::testing
