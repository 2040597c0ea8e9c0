/*
 * Checks conversions between UTF-8, Windows-1250 and Mazovia. The eighteen Polish letters map both
 * ways, and every other byte passes through unchanged. UTF-8 that has no Windows-1250 character or
 * is malformed becomes '?'. Conversion from named code sets goes through toCp1250.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

namespace {

// One letter in three encodings; utf8 is used only to label failures.
struct Letter {
    const char* utf8;
    unsigned char cp1250, mazovia;
};

const Letter kLetters[] = {
    {"ą", 0xB9, 0x86}, {"ć", 0xE6, 0x8D}, {"ę", 0xEA, 0x91}, {"ł", 0xB3, 0x92}, {"ń", 0xF1, 0xA4},
    {"ó", 0xF3, 0xA2}, {"ś", 0x9C, 0x9E}, {"ź", 0x9F, 0xA6}, {"ż", 0xBF, 0xA7}, {"Ą", 0xA5, 0x8F},
    {"Ć", 0xC6, 0x95}, {"Ę", 0xCA, 0x90}, {"Ł", 0xA3, 0x9C}, {"Ń", 0xD1, 0xA5}, {"Ó", 0xD3, 0xA3},
    {"Ś", 0x8C, 0x98}, {"Ź", 0x8F, 0xA0}, {"Ż", 0xAF, 0xA1},
};

std::string byte(unsigned char b) {
    return std::string(1, static_cast<char>(b));
}

// Each letter is converted in all four directions, so a wrong table entry shows up in both tables'
// tests.
TEST(CodePage, EighteenPolishLettersBothWays) {
    for (const auto& l : kLetters) {
        EXPECT_EQ(cp1250ToMazovia(byte(l.cp1250)), byte(l.mazovia)) << l.utf8;
        EXPECT_EQ(mazoviaToCp1250(byte(l.mazovia)), byte(l.cp1250)) << l.utf8;
        EXPECT_EQ(utf8ToCp1250(l.utf8), byte(l.cp1250)) << l.utf8;
        EXPECT_EQ(cp1250ToUtf8(byte(l.cp1250)), l.utf8) << l.utf8;
    }
}

// A whole word is taken through the chain the printer path uses, UTF-8 to Windows-1250 to Mazovia,
// and back again.
TEST(CodePage, LodzReachesThePrinterAsMazovia) {
    EXPECT_EQ(cp1250ToMazovia(utf8ToCp1250("Łódź")), "\x9C\xA2\x64\xA6");
    EXPECT_EQ(cp1250ToUtf8(mazoviaToCp1250("\x9C\xA2\x64\xA6")), "Łódź");
}

// Any byte outside the letter rows must come back unchanged, in each direction separately.
TEST(CodePage, EveryOtherByteIsUnchanged) {
    std::set<unsigned char> letters, mazovia;
    for (const auto& l : kLetters) letters.insert(l.cp1250), mazovia.insert(l.mazovia);
    for (unsigned b = 0; b < 256; ++b) {
        auto c = static_cast<unsigned char>(b);
        if (!letters.count(c)) {
            EXPECT_EQ(cp1250ToMazovia(byte(c)), byte(c)) << b;
        }
        if (!mazovia.count(c)) {
            EXPECT_EQ(mazoviaToCp1250(byte(c)), byte(c)) << b;
        }
    }
    // The length is given explicitly so that the inner zero byte is part of the string and must
    // survive.
    EXPECT_EQ(cp1250ToMazovia(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// All bytes except the five listed must round-trip through UTF-8; 0x81 is shown turning into '?'.
TEST(CodePage, Utf8RoundTripOfEveryDefinedByte) {
    const std::set<unsigned> undefined = {0x81, 0x83, 0x88, 0x90, 0x98};
    std::string all;
    for (unsigned b = 0; b < 256; ++b)
        if (!undefined.count(b)) all += static_cast<char>(b);
    std::string utf8 = cp1250ToUtf8(all);
    EXPECT_EQ(utf8ToCp1250(utf8), all);
    EXPECT_EQ(cp1250ToUtf8("\x80"), "€");
    EXPECT_EQ(cp1250ToUtf8("\x81"), "?");  // no character in Windows-1250
}

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string cp1250;
};

class Utf8ToCp1250 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1250, UnmappableAndInvalidBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1250(GetParam().utf8), GetParam().cp1250);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToCp1250,
    ::testing::Values(Utf8Case{"ascii", "Paragon 12,50 PLN", "Paragon 12,50 PLN"},
                      Utf8Case{"euro_and_umlaut", "€ ö ß", "\x80 \xF6 \xDF"},
                      Utf8Case{"unmappable", "日本 x", "?? x"}, Utf8Case{"emoji", "a😀b", "a?b"},
                      Utf8Case{"lone_continuation",
                               "a\x80"
                               "b",
                               "a?b"},
                      Utf8Case{"invalid_lead", "\xFF\xFE", "??"},
                      Utf8Case{"overlong", "\xC0\xAF", "??"},
                      Utf8Case{"surrogate", "\xED\xA0\x80", "???"},
                      Utf8Case{"cut_off_at_end", "a\xE2\x82", "a??"},
                      Utf8Case{"cut_off_inside", "\xC5 x", "? x"},
                      Utf8Case{"zero_byte_kept", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown code set name leaves the input unchanged.
TEST(CodePage, FromOtherCodeSets) {
    EXPECT_EQ(toCp1250("\xA3\xB1", "ISO-8859-2"), "\xA3\xB9");  // Łą
    EXPECT_EQ(toCp1250("Łódź", "UTF-8"),
              "\xA3\xF3"
              "d\x9F");
    EXPECT_EQ(toCp1250("plain", "NO-SUCH-CODESET"), "plain");
}

}  // namespace
