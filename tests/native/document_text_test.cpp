/*
 * Feeds raw document bytes to DocumentTextAsUtf8 and compares the UTF-8 it returns, for byte order
 * marks, a declared character set and null characters. Inputs in other character sets are made
 * from UTF-8 with Encoded().
 */
#include "render/litehtml/document_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "tests/native/encoded_text.h"

namespace vellis::native {
namespace {

using testing::Encoded;

struct TextCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

// Failures name the row.
void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }

class DocumentText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DocumentText, BecomesUtf8WithoutMarkOrTrailingNuls) {
    EXPECT_EQ(DocumentTextAsUtf8(GetParam().bytes), GetParam().utf8);
}

const std::string kSnow = "\xE9\x9B\xAA";  // 雪

// Explicit lengths keep the nulls in the literals: "<p>x</p>" has 8 characters, so a length of 9
// takes in one null and 11 takes in three. In UTF-16 one null is two bytes. The literal before "b"
// is split because \xBD would otherwise read the b as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DocumentText,
    ::testing::Values(
        TextCase{"Empty", "", ""},
        TextCase{"MarkdownPageWithItsNul", std::string("<p>x</p>\0", 9), "<p>x</p>"},
        TextCase{"SeveralTrailingNuls", std::string("<p>x</p>\0\0\0", 11), "<p>x</p>"},
        TextCase{"NulInsideBecomesReplacement", std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        TextCase{"Utf8MarkDropped", "\xEF\xBB\xBF<p>" + kSnow + "</p>", "<p>" + kSnow + "</p>"},
        TextCase{"Utf16LittleEndian", "\xFF\xFE" + Encoded("<p>" + kSnow + "</p>", "UTF-16LE"), "<p>" + kSnow + "</p>"},
        TextCase{"Utf16BigEndianWithNul",
                 "\xFE\xFF" + Encoded("<p>" + kSnow + "</p>", "UTF-16BE") + std::string(2, '\0'),
                 "<p>" + kSnow + "</p>"},
        TextCase{"Utf16OddTrailingByteDropped", "\xFF\xFE" + Encoded("ab", "UTF-16LE") + "c", "ab"},
        TextCase{"ShiftJisDeclared", Encoded("<meta charset=shift_jis><p>" + kSnow + "</p>", "CP932"),
                 "<meta charset=shift_jis><p>" + kSnow + "</p>"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
