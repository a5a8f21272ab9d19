// Reading and writing the document's properties by member path.
#include <gtest/gtest.h>

#include <string>

#include "tests/wine/engine/fake_engine_fixture.h"

namespace vellis::testing {
namespace {

using Status = PropertyRead::Status;

struct ReadCase {
    const char* name;
    const char* content;  // loaded first; null: the document is not loaded
    const wchar_t* path;
    Status status;
    // Never null, as it is compared as a string: rows that expect no value or a failure give L""
    // and so also check that nothing was left in the result.
    const wchar_t* value;
};

class PropertyReads : public FakeEngineTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PropertyReads, GiveTheValueNoneOrFailure) {
    const ReadCase& row = GetParam();
    // A null content skips the load, which is how the "uninitialized" state can be seen.
    std::unique_ptr<EngineDocument> document = row.content ? LoadedDocument(row.content) : NewDocument();
    ASSERT_NE(document, nullptr);
    // The baseline follows the load, so a difference afterwards can only come from objects picked
    // up while walking the path.
    const long held = FakeLiveReferences();
    const PropertyRead read = document->ReadProperty(row.path);
    EXPECT_EQ(read.status, row.status);
    EXPECT_EQ(read.value, row.value);
    EXPECT_EQ(FakeLiveReferences(), held) << "sub-objects left referenced";
}

// The rows separate three outcomes: a value, a successful read that yields nothing ("no-state")
// and a failure ("state-fails"). With "loading-polls=1" the first read of the state still answers
// "loading", and the test reads only once. The last rows cover malformed paths: a leading dot is
// optional, but an empty name in any position fails the whole read.
const ReadCase kReadCases[] = {
    {"StateBeforeLoading", nullptr, L".readyState", Status::Value, L"uninitialized"},
    {"StateWithoutLeadingDot", nullptr, L"readyState", Status::Value, L"uninitialized"},
    {"StateStillLoading", "fake: loading-polls=1", L".readyState", Status::Value, L"loading"},
    {"StateComplete", "<html></html>", L".readyState", Status::Value, L"complete"},
    {"StateInCapitals", "fake: complete-as=COMPLETE", L".readyState", Status::Value, L"COMPLETE"},
    {"StateEmpty", "fake: no-state", L".readyState", Status::NoValue, L""},
    {"StateReadFails", "fake: state-fails", L".readyState", Status::Failed, L""},
    {"StringThroughSubObjects", "<html></html>", L".body.style.borderWidth", Status::Value, L"2px"},
    {"NumberBecomesString", "fake: scroll=1000x2500", L".body.scrollWidth", Status::Value, L"1000"},
    {"UnknownMember", "<html></html>", L".title", Status::Failed, L""},
    {"UnknownSubMember", "<html></html>", L".body.colour", Status::Failed, L""},
    {"ThroughMissingBody", "fake: no-body", L".body.style.borderWidth", Status::Failed, L""},
    {"ThroughAString", "<html></html>", L".readyState.length", Status::Failed, L""},
    {"EmptyPath", "<html></html>", L"", Status::Failed, L""},
    {"OnlyADot", "<html></html>", L".", Status::Failed, L""},
    {"EmptyNameInside", "<html></html>", L".body..style", Status::Failed, L""},
    {"TrailingDot", "<html></html>", L".body.", Status::Failed, L""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PropertyReads, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

using PropertyPuts = FakeEngineTest;

// Each put walks its path from the document again, so two puts log "get body" and "get style"
// twice. The intermediate members are read by name, hence the space in these entries, and only the
// last member is written.
TEST_F(PropertyPuts, SetTheLastMemberAsANamedPutOfOneString) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("<html></html>");
    ASSERT_NE(document, nullptr);
    const long held = FakeLiveReferences();
    document->PutProperty(L".body.style.borderWidth", L"0");
    document->PutProperty(L".body.style.overflow", L"hidden");
    EXPECT_EQ(FakeLiveReferences(), held) << "sub-objects left referenced";
    // The fake refuses ("bad put") a put that is not one string named DISPID_PROPERTYPUT.
    EXPECT_EQ(FakeCallsStartingWith({"get body", "get style", "put", "bad put"}),
              (std::vector<std::string>{"get body", "get style", "put borderWidth=0", "get body", "get style",
                                        "put overflow=hidden"}));
    // Read back after the log was compared, because this read adds "get body" and "get style"
    // entries of its own.
    EXPECT_EQ(document->ReadProperty(L".body.style.overflow").value, L"hidden");
}

// The puts break off at different points: at a body that is missing, at an unknown first member
// and at a path with no name at all. The test takes no result from the calls, so the evidence is
// the log, which must show neither an accepted nor a refused put, and the unchanged reference
// count.
TEST_F(PropertyPuts, FailSilentlyOnMissingMembers) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: no-body");
    ASSERT_NE(document, nullptr);
    const long held = FakeLiveReferences();
    document->PutProperty(L".body.style.borderWidth", L"0");
    document->PutProperty(L".nothing", L"0");
    document->PutProperty(L"", L"0");
    EXPECT_EQ(FakeLiveReferences(), held);
    EXPECT_TRUE(FakeCallsStartingWith({"put", "bad put"}).empty());
}

}  // namespace
}  // namespace vellis::testing
