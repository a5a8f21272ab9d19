/*
 * Checks how a page's bytes are matched to a character set and then converted to UTF-8. The
 * detection rows are whole pages or raw bytes run through one parameterised test, which compares
 * the charset name and the length of the byte order mark. Separate tests cover the UTF-8 validity
 * check and the conversion, including bytes and charset names that have no meaning.
 */
#include "render/litehtml/charset_detection.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "render/litehtml/charset_conversion.h"
#include "tests/native/encoded_text.h"

namespace vellis::native {
namespace {

using testing::kFrench;
using testing::kJapanese;

using testing::Encoded;


struct DetectionCase {
    const char* name;
    std::string bytes;
    std::string charset;
    // Bytes the byte order mark takes at the start of the text, 3 for UTF-8 and 2 for UTF-16, or 0
    // where there is none.
    std::size_t mark_length;
};

// Failures name the row.
void PrintTo(const DetectionCase& row, std::ostream* out) { *out << row.name; }

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, DecidesTheCharset) {
    const DetectionCase& c = GetParam();
    const DetectedCharset detected = DetectCharset(c.bytes);
    EXPECT_EQ(detected.name, c.charset);
    EXPECT_EQ(detected.mark_length, c.mark_length);
}

// The head text starts at byte 12, after the two opening tags. With 1,100 spaces in front, a
// declaration therefore begins at byte 1,112, beyond the first 1,024.
std::string Page(const std::string& head, const std::string& body) {
    return "<html><head>" + head + "</head><body><p>" + body + "</p></body></html>";
}

// The rows show an order of precedence: a mark beats a declaration, a known declaration beats
// guessing, and valid UTF-8 beats the other guesses. UTF-16 rows give their length of 6
// explicitly, since the text contains zero bytes. Row names become test names, so they must be
// unique and use letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Rules, Detection,
    ::testing::Values(
        DetectionCase{"Utf8Mark", "\xEF\xBB\xBF<p>x</p>", "UTF-8", 3},
        DetectionCase{"Utf16LittleEndianMark", std::string("\xFF\xFE<\0p\0", 6), "UTF-16LE", 2},
        DetectionCase{"Utf16BigEndianMark", std::string("\xFE\xFF\0<\0p", 6), "UTF-16BE", 2},
        DetectionCase{"MarkBeatsDeclaration", "\xEF\xBB\xBF" + Page("<meta charset=\"shift_jis\">", "x"), "UTF-8", 3},
        DetectionCase{"MetaCharset", Page("<meta charset=\"Shift_JIS\">", Encoded(kJapanese, "CP932")), "CP932", 0},
        DetectionCase{"MetaCharsetUnquoted", Page("<META CHARSET=euc-jp>", "x"), "EUC-JP", 0},
        DetectionCase{"HttpEquivContentType",
                      Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">", "x"), "EUC-JP",
                      0},
        DetectionCase{"ContentBeforeHttpEquiv",
                      Page("<meta content='text/html;charset=windows-1252' http-equiv='content-type'>", "x"),
                      "WINDOWS-1252", 0},
        DetectionCase{"Latin1MeansWindows1252", Page("<meta charset=iso-8859-1>", "x"), "WINDOWS-1252", 0},
        DetectionCase{"DeclaredUtf16InAsciiMeansUtf8", Page("<meta charset=utf-16>", "x"), "UTF-8", 0},
        DetectionCase{"DeclarationInCommentIgnored", Page("<!-- <meta charset=euc-jp> -->", "x"), "UTF-8", 0},
        DetectionCase{"DeclarationAfter1024BytesIgnored",
                      Page(std::string(1100, ' ') + "<meta charset=euc-jp>", "x"), "UTF-8", 0},
        DetectionCase{"UnknownLabelFallsThrough", Page("<meta charset=no-such-charset>", kFrench), "UTF-8", 0},
        DetectionCase{"ValidUtf8", Page("", kJapanese), "UTF-8", 0},
        DetectionCase{"PlainAscii", Page("", "hello"), "UTF-8", 0},
        DetectionCase{"ShiftJisGuessed", Page("", Encoded(kJapanese, "CP932")), "CP932", 0},
        DetectionCase{"EucJpGuessed", Page("", Encoded(kJapanese, "EUC-JP")), "EUC-JP", 0},
        DetectionCase{"Windows1252Guessed", Page("", Encoded(kFrench, "WINDOWS-1252")), "WINDOWS-1252", 0},
        DetectionCase{"UnguessableBytesAreWindows1252", "\x80\x81\x82\x83", "WINDOWS-1252", 0}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) { return info.param.name; });

TEST(Utf8Validity, RejectsOverlongSurrogateAndTruncatedForms) {
    // The accepted text mixes one-, three- and four-byte characters, so the refusals below are not
    // simply a refusal of everything beyond ASCII.
    EXPECT_TRUE(IsValidUtf8("plain \xE6\x97\xA5 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong "/"
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xE6\x97"));          // cut short
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));           // windows-1252 "é"
}

TEST(CharsetConversion, ReplacesInvalidSequencesAndRefusesUnknownCharsets) {
    // Byte E9 is U+00E9 in windows-1252, which UTF-8 writes as the two bytes C3 A9.
    EXPECT_EQ(ConvertToUtf8("caf\xE9", "WINDOWS-1252"), std::optional<std::string>("caf\xC3\xA9"));
    // 0x81 is not a windows-1252 character: one replacement, then the rest.
    EXPECT_EQ(ConvertToUtf8("a\x81" "b", "WINDOWS-1252"), std::optional<std::string>("a\xEF\xBF\xBD" "b"));
    EXPECT_EQ(ConvertToUtf8(Encoded(kJapanese, "CP932"), "CP932"), std::optional<std::string>(kJapanese));
    // An unknown charset gives no value at all, which a caller can tell apart from an empty
    // converted text.
    EXPECT_FALSE(ConvertToUtf8("x", "NO-SUCH-CHARSET"));
}

}  // namespace
}  // namespace vellis::native
