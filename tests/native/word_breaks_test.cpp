/*
 * Checks SplitAtBreakOpportunities against rows that hold input and expected answer in one string.
 * Unmarked strips the marks to make the input, and Marked writes the resulting pieces back with
 * marks for comparison with the row. Two separate tests cover what a marked row cannot show
 * clearly: text that is not UTF-8, and how runs of spaces are divided.
 */
#include "render/litehtml/word_breaks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vellis::native {
namespace {

// A text with "|" where Chromium ends a line in it when every opportunity
// is taken (a box of no width), measured; spaces end words of their own.
struct BreakCase {
    const char* name;
    const char* marked;
};

// Failures name the row.
void PrintTo(const BreakCase& row, std::ostream* out) { *out << row.name; }

// The pieces written back with "|" between two words that touch.
std::string Marked(const std::vector<TextPiece>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Pieces next to a space get no mark, so "foo-bar well" comes back as "foo-|bar well". Two
        // spaces look the same here whether they were one piece or two.
        if (i > 0 && !pieces[i].space && !pieces[i - 1].space) out += '|';
        out += pieces[i].text;
    }
    return out;
}

// Drops every '|', so a row cannot test a text that itself contains that character.
std::string Unmarked(const char* marked) {
    std::string text;
    for (const char* c = marked; *c != '\0'; ++c) {
        if (*c != '|') text += *c;
    }
    return text;
}

class BreakOpportunities : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakOpportunities, AreChromiums) {
    // Because the pieces' texts are joined again, a lost or altered byte fails the row just as a
    // misplaced mark does.
    EXPECT_EQ(Marked(SplitAtBreakOpportunities(Unmarked(GetParam().marked))), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BreakOpportunities,
    ::testing::Values(
        BreakCase{"AfterHyphens", "foo-|bar well-|known x-|-|y -|-|option"},
        BreakCase{"HyphenBeforeDigitsAfterALetterOrDigit", "1-|2 a-|1 x=-1 .-1"},
        BreakCase{"AfterQuestionMarks", "a?|b a!b"},
        BreakCase{"NotInsideAddresses", "https://example.org/averylong/path-|segment/end /usr/share/doc"},
        BreakCase{"NotAtOtherPunctuation", "a/b c.d e,f g:h i;j foo_bar don't 3.14 $100 a&b a=b"},
        BreakCase{"BeforeOpeningBracketsAfterPunctuation", "a(b ,|(b a.|[b"},
        BreakCase{"AroundDashes", "a\xE2\x80\x93|b a|\xE2\x80\x94|b a\xE2\x80\xA6|b"},
        BreakCase{"BetweenHanCharactersNotBeforeClosingPunctuation",
                  "\xE8\xBF\x99|\xE6\x9C\xAC|\xE4\xB9\xA6|\xE7\x9A\x84\xEF\xBC\x9B|\xE4\xBD\xA0 Debian "
                  "\xE8\xBD\xAF|\xE4\xBB\xB6\xE3\x80\x82"},
        BreakCase{"BeforeSmallKanaAndTheProlongedSoundMark",
                  "\xE3\x83\x8B|\xE3\x83\xA5|\xE3\x83\xBC|\xE3\x83\xA8 \xE3\x81\xA1|\xE3\x82\x87|\xE3\x81\xA3|"
                  "\xE3\x81\xA8"},
        BreakCase{"NotInsideJapaneseBrackets", "\xE3\x80\x8C\xE5\xBC\x95|\xE7\x94\xA8\xE3\x80\x8D"},
        BreakCase{"BetweenHangulSyllables", "\xED\x95\x9C|\xEA\xB5\xAD|\xEC\x96\xB4"},
        BreakCase{"AroundEmoji", "a|\xF0\x9F\x98\x80|b"},
        BreakCase{"SpacesOfEachKind", "a \tb\nc\r\fd"}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(BreakOpportunities, TextThatIsNotUtf8BreaksAtSpacesOnly) {
    // The byte 0xFF never occurs in UTF-8. It also stops the break after the hyphen that comes
    // before it, where "foo-bar" would break.
    EXPECT_EQ(Marked(SplitAtBreakOpportunities("a-b\xFF-c d")), "a-b\xFF-c d");
}

TEST(BreakOpportunities, EachWhiteSpaceCharacterIsAPieceOfItsOwn) {
    const std::vector<TextPiece> pieces = SplitAtBreakOpportunities("a  b");
    // An ASSERT, because the indexing below needs all four pieces: "a", " ", " ", "b".
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_TRUE(pieces[1].space);
    EXPECT_TRUE(pieces[2].space);
    EXPECT_EQ(pieces[3].text, "b");
}

}  // namespace
}  // namespace vellis::native
