/*
 * Tests the frame codec the driver uses to talk to the printer. buildFrame wraps a payload in ESC
 * P ... ESC '\' and appends its checksum as two upper-case hex digits; it converts Polish letters
 * first unless told not to, and the checksum covers the converted bytes. replyPayload takes the
 * body out of a received frame. splitAt, nextText and nextNumber walk through separated fields,
 * with nextText and nextNumber using a 1-based position that they move forward. fixedField and
 * statusBits format fields and status bytes.
 */
#include "driver/frame_codec.h"

#include <gtest/gtest.h>

#include "driver_test_support.h"

using namespace driver;
using drvtest::cp;

namespace {

// Builds the expected wrapping by hand, so the tests can compare whole frames, checksum included.
std::string esc(const std::string& body) {
    return "\x1BP" + body + "\x1B\\";
}

struct FrameCase {
    const char* payload;
    const char* checksum;
};

// Each parameter pairs a payload with the checksum digits it must get; the empty payload still
// gets "FF".
class DrvBuildFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrvBuildFrameTest, WrapsPayloadWithItsChecksum) {
    EXPECT_EQ(buildFrame(GetParam().payload),
              esc(std::string(GetParam().payload) + GetParam().checksum));
}

INSTANTIATE_TEST_SUITE_P(Examples, DrvBuildFrameTest,
                         ::testing::Values(FrameCase{"0#r", "9E"}, FrameCase{"#v", "AA"},
                                           FrameCase{"#c", "BF"}, FrameCase{"0#n", "82"},
                                           FrameCase{"23#s", "AE"}, FrameCase{"1#e", "88"},
                                           FrameCase{"", "FF"}));

TEST(DrvFrameCodec, PolishLettersGoAsMazoviaAndTheChecksumCoversTheConvertedBytes) {
    // The same four converted bytes are used for both the frame and its checksum, which proves the
    // checksum is taken after conversion.
    const std::string frame = buildFrame(cp("Łódź"));
    const std::string mazovia = "\x9C\xA2\x64\xA6";
    EXPECT_EQ(frame, esc(mazovia + checksumHex(checksum(mazovia))));
    EXPECT_EQ(toMazovia(cp("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ")),
              "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1");
    // Plain ASCII, including the field separators and '\r', passes through unchanged.
    EXPECT_EQ(toMazovia("abc;/#\r"), "abc;/#\r");
}

TEST(DrvFrameCodec, FramesBuiltForPrintersThatTakeTextsAsTheyComeAreNotConverted) {
    const std::string mazovia = "\x9C\xA2\x64\xA6";
    // With false, the bytes go out as given, but they are still checksummed; buildUncheckedFrame
    // adds no checksum at all.
    EXPECT_EQ(buildFrame(mazovia, false), esc(mazovia + checksumHex(checksum(mazovia))));
    EXPECT_EQ(buildUncheckedFrame("1$d"), esc("1$d"));
}

TEST(DrvFrameCodec, ChecksumHexIsTwoUpperCaseDigits) {
    EXPECT_EQ(checksumHex(0x00), "00");
    EXPECT_EQ(checksumHex(0xAE), "AE");
    EXPECT_EQ(checksumHex(0x0F), "0F");
    EXPECT_EQ(checksum("0#r"), 0x9E);
}

TEST(DrvFrameCodec, FixedFieldTrimsThenCutsOrPads) {
    // Leading and trailing spaces and control bytes (\t, \r, \n, \x01) are trimmed first; the rest
    // is then cut to the width or padded with spaces, so "" at width 2 becomes two spaces.
    EXPECT_EQ(fixedField("  Kowalski ", 8), "Kowalski");
    EXPECT_EQ(fixedField("Jan", 5), "Jan  ");
    EXPECT_EQ(fixedField("abcdefghij", 4), "abcd");
    EXPECT_EQ(fixedField("\t\r\nJan\x01", 3), "Jan");
    EXPECT_EQ(fixedField("", 2), "  ");
}

TEST(DrvFrameCodec, ReplyPayloadTakesTheBodyOfAClosedFrame) {
    // The body starts at the 'P' after ESC, and anything before the frame's ESC is skipped.
    EXPECT_EQ(replyPayload(esc("1#N12")), "P1#N12");
    EXPECT_EQ(replyPayload("junk" + esc("1#C")), "P1#C");
    EXPECT_EQ(replyPayload("\x1BP1#C\x1BX"), std::nullopt);  // not closed by ESC '\'
    EXPECT_EQ(replyPayload("\x1BP1#C\x1B"), std::nullopt);   // ESC at the very end
    EXPECT_EQ(replyPayload("\x1BP1#C"), std::nullopt);       // one ESC only
    EXPECT_EQ(replyPayload(""), std::nullopt);
}

TEST(DrvFrameCodec, SplitAtCutsAtTheFirstSeparator) {
    // Returns the text before the first separator and removes it, with the separator, from rest;
    // if there is no separator, the result is "" and rest is unchanged.
    std::string rest = "12;5;7";
    EXPECT_EQ(splitAt(';', rest), "12");
    EXPECT_EQ(rest, "5;7");
    rest = "abc";
    EXPECT_EQ(splitAt('C', rest), "");
    EXPECT_EQ(rest, "abc");
    rest = ";x";
    EXPECT_EQ(splitAt(';', rest), "");
    EXPECT_EQ(rest, "x");
}

TEST(DrvFrameCodec, NextTextAndNextNumberWalkTheFields) {
    // In "22.00/8.00/", the first '/' is at position 6, so reading 22 leaves the position at 7;
    // the second '/' is at position 11, and the position stays there.
    int32_t position = 1;
    double value = -1;
    ASSERT_TRUE(nextNumber("22.00/8.00/", position, value));
    EXPECT_EQ(value, 22);
    EXPECT_EQ(position, 7);
    ASSERT_TRUE(nextNumber("22.00/8.00/", position, value));
    EXPECT_EQ(value, 8);
    EXPECT_EQ(position, 11);  // parked on the last separator

    position = 1;
    EXPECT_EQ(nextText("ab;cd\x1B", position), "ab");
    EXPECT_EQ(nextText("ab;cd\x1B", position), "cd");
    position = 1;
    // With no separator the whole text is taken, and the position moves one past its end: 3
    // characters leave it at 4.
    EXPECT_EQ(nextText("xyz", position), "xyz");
    EXPECT_EQ(position, 4);

    position = 1;
    ASSERT_TRUE(nextNumber("/5", position, value));  // an empty field is 0
    EXPECT_EQ(value, 0);
    position = 1;
    // A letter inside the number makes the field unreadable, so nextNumber returns false.
    EXPECT_FALSE(nextNumber("1x2/", position, value));
}

TEST(DrvFrameCodec, NextNumberTakesThePointWhateverTheSystemSeparator) {
    // The Polish locale uses a comma as its decimal separator, yet "12.75" must still be read as
    // 12.75.
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    int32_t position = 1;
    double value = 0;
    ASSERT_TRUE(nextNumber("12.75/", position, value));
    EXPECT_DOUBLE_EQ(value, 12.75);
}

TEST(DrvFrameCodec, StatusBitsMostSignificantFirst) {
    // 0x64 is binary 01100100, written with the high bit first.
    EXPECT_EQ(statusBits(0x64), "01100100");
    EXPECT_EQ(statusBits(0), "00000000");
    EXPECT_EQ(statusBits(0xFF), "11111111");
}

}  // namespace
