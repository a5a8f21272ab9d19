// Loading documents into the engine, from memory and from files, through the
// request's document slot.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "render/document_loading.h"
#include "tests/support/temp_folder.h"
#include "tests/wine/engine/fake_engine_fixture.h"
#include "tests/support/created_document.h"

namespace vellis::testing {
namespace {

using DocumentLoading = FakeEngineTest;

TEST_F(DocumentLoading, MemoryLoadHandsTheEngineExactlyTheBytesGiven) {
    // Markdown pages come with their terminating zero byte; nothing is added.
    const std::string bytes("<html><body>a\0b</body></html>\0", 31);
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromMemory(slot, bytes.data(), static_cast<uint32_t>(bytes.size())));
    int length = 0;
    const char* loaded = FakeLastLoadBytes(&length);
    // Comparing with the logged length catches a load that stops at the inner zero or drops the
    // trailing ones.
    EXPECT_EQ(std::string(loaded, static_cast<size_t>(length)), bytes);
    EXPECT_EQ(FakeCallsStartingWith({"InitNew", "Load"}),
              (std::vector<std::string>{"InitNew", "Load stream 31 bytes"}));
}

TEST_F(DocumentLoading, EmptyMemoryBlockLoadsAsAnEmptyStream) {
    HtmlDocument slot;
    // Gives the load a valid pointer although the length is zero, so the case tests an empty block
    // and not a null one.
    const char nothing = 0;
    ASSERT_TRUE(LoadHtmlFromMemory(slot, &nothing, 0));
    EXPECT_EQ(FakeCallsStartingWith({"Load"}), (std::vector<std::string>{"Load stream 0 bytes"}));
}

TEST_F(DocumentLoading, FilePathIsConvertedThroughTheAnsiCodePage) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / L"caf\u00e9.html";
    {
        std::ofstream out(file, std::ios::binary);
        // The content is a single byte for the accented letter; the path is what the test
        // compares.
        out << "<html><body>caf\xe9</body></html>";
    }
    // The same path in the ANSI code page: "é" is one byte there, not UTF-8's two.
    const std::wstring wide = file.wstring();
    // Twice MAX_PATH leaves room for code pages that use two bytes for a character.
    char ansi[MAX_PATH * 2] = {};
    BOOL lossy = FALSE;
    // WC_NO_BEST_FIT_CHARS stops Windows from quietly replacing the accented letter with a plain
    // "e", which would name another file. The length -1 converts the terminating zero too.
    const int converted = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, ansi, sizeof ansi,
                                              nullptr, &lossy);
    // On a code page without the letter the path cannot be written at all, so the test is skipped,
    // not failed.
    if (converted == 0 || lossy) GTEST_SKIP() << "code page " << GetACP() << " has no \u00e9";
    ASSERT_NE(std::string(ansi).find('\xe9'), std::string::npos) << "code page " << GetACP();

    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromFile(slot, ansi));
    EXPECT_EQ(std::wstring(FakeLastLoadPath()), wide);
    // InitNew is in the filter to show its absence: a file load goes straight to Load, whereas the
    // memory load above calls InitNew first.
    EXPECT_EQ(FakeCallsStartingWith({"InitNew", "Load"}), (std::vector<std::string>{"Load file mode=0"}));
}

TEST_F(DocumentLoading, DocumentInTheSlotIsReleasedBeforeTheNextIsCreated) {
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromMemory(slot, "a", 1));
    // Clears the log, so that the first load's creation does not appear in the comparison below.
    FakeReset();
    ASSERT_TRUE(LoadHtmlFromMemory(slot, "b", 1));
    EXPECT_EQ(FakeCallsStartingWith({"document released", "create"}),
              (std::vector<std::string>{"document released", "create"}));
}

// The old document is released before the new one is attempted, so a refused creation has nothing
// to fall back on and the slot ends up null.
TEST_F(DocumentLoading, FailedCreationLeavesTheSlotEmpty) {
    HtmlDocument slot;
    ASSERT_TRUE(LoadHtmlFromMemory(slot, "a", 1));
    FakeReset();
    FakeSetDirectives("fake: create-fails");
    EXPECT_FALSE(LoadHtmlFromMemory(slot, "b", 1));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(FakeCallsStartingWith({"document released", "create"}),
              (std::vector<std::string>{"document released", "create refused"}));
}

// Which loads succeed, and that one that fails holds nothing more than the
// document it leaves in the slot.
struct LoadCase {
    const char* name;
    const char* directives;  // set before the document is created
    const char* content;     // the bytes, or the file's content
    bool from_file;
    bool loads;
};

// Loads through the document's own methods, not the slot functions, so references can be counted
// around the load alone.
class LoadResults : public FakeEngineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadResults, SucceedsOnlyWhenTheEngineAccepts) {
    const LoadCase& row = GetParam();
    TempFolder folder;
    const std::filesystem::path file = folder / "page.html";
    // The file must exist before the load; stream rows pass the same content from memory.
    if (row.from_file) WriteFile(file, row.content);

    FakeSetDirectives(row.directives);
    HtmlDocument slot = testing::CreatedDocumentOrNull();
    ASSERT_NE(slot, nullptr);
    // Taken after creation, so it counts what the document itself holds. A load should return to
    // this number whether it succeeds or fails.
    const long held = FakeLiveReferences();
    const std::string content = row.content;
    const bool loaded = (row.from_file ? slot->LoadFromFile(file.string().c_str())
                                       : slot->LoadFromStream(content.data(), static_cast<uint32_t>(content.size())))
                            .ok();
    EXPECT_EQ(loaded, row.loads);
    EXPECT_EQ(FakeLiveReferences(), held) << "references left behind by the load";
    slot.reset();
    // With the document gone nothing may remain, which also catches references that the creation
    // left behind.
    EXPECT_EQ(FakeLiveReferences(), 0);
}

// S_FALSE is a success code, so those rows load; testing for S_OK alone would reject them. The
// load directives travel in the content, while "no-persist" has to be set before the document is
// created.
const LoadCase kLoadCases[] = {
    {"Stream", "", "<html></html>", false, true},
    {"StreamLoadGivesSFalse", "", "fake: load-sfalse\n<html></html>", false, true},
    {"StreamLoadFails", "", "fake: load-fails\n<html></html>", false, false},
    {"StreamWithoutPersistence", "fake: no-persist", "<html></html>", false, false},
    {"File", "", "<html></html>", true, true},
    {"FileLoadGivesSFalse", "", "fake: load-sfalse\n<html></html>", true, true},
    {"FileLoadFails", "", "fake: load-fails\n<html></html>", true, false},
    {"FileWithoutPersistence", "fake: no-persist", "<html></html>", true, false},
};

// Each row's name becomes its test name, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(Cases, LoadResults, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(DocumentLoading, MissingFileFailsAndKeepsTheDocument) {
    TempFolder folder;
    HtmlDocument slot;
    EXPECT_FALSE(LoadHtmlFromFile(slot, (folder / "absent.html").string().c_str()));
    // The document was created before the file was tried, so the failed load leaves it in the
    // slot. Callers must go by the return value, not by whether the slot is filled.
    EXPECT_NE(slot, nullptr);
}

}  // namespace
}  // namespace vellis::testing
