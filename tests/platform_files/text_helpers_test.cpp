// Letter case of Windows-1250 texts, independent of the locale, and trimming.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_case.h"
#include "platform/text_trim.h"

namespace platform {
namespace {

// Each row pairs two texts with whether equalsIgnoreCase should treat them as equal. The Polish
// rows fail if only ASCII letters are folded. The × and ÷ row checks that symbols which are not
// letters are not matched to each other. The last three rows cover one differing letter, a length
// difference and two empty texts.
TEST(PlatformTextCaseTest, PolishLettersMatchWhateverTheirCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Nr portu", "NR PORTU", true},
        {"\xA3\xB9\x63ze", "\xB3\xA5\x43ZE", true},  // "Łącze", "łĄCZE"
        {"\x8C\x8F\xAF\xC6\xCA\xD1\xD3", "\x9C\x9F\xBF\xE6\xEA\xF1\xF3", true},  // ŚŹŻĆĘŃÓ
        {"\xD7", "\xF7", false},  // × and ÷ are no letters
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"", "", true},
    };
    // Streaming c.a after the expectation names the failing row in the message, since the loop
    // itself gives no row number.
    for (const Case& c : cases) EXPECT_EQ(equalsIgnoreCase(c.a, c.b), c.equal) << c.a;
}

// An empty needle is found in any text, even an empty one. A needle longer than the text is never
// found, though the text is its prefix.
TEST(PlatformTextCaseTest, ContainsIgnoringCase) {
    EXPECT_TRUE(containsIgnoringCase("POSNET THERMAL", "thermal"));
    EXPECT_TRUE(containsIgnoringCase("Drukarka \xA3\xD3\x44Z", "\xB3\xF3\x64"));  // ŁÓD / łód
    EXPECT_FALSE(containsIgnoringCase("POSNET", "POSNET THERMAL"));
    EXPECT_TRUE(containsIgnoringCase("", ""));
    EXPECT_TRUE(containsIgnoringCase("x", ""));
}

// Each row gives the text, the set of characters to strip, and the expected results of trimming
// both ends and of trimming only the right end.
TEST(PlatformTextTrimTest, TrimsTheCharactersAsked) {
    struct Case {
        std::string text;
        std::string_view characters;
        const char* both;
        const char* right;
    };
    // The fifth row passes an explicit length of 9 so the trailing NUL byte stays part of the
    // text; a plain literal would end at that NUL. With the last row, it shows that
    // kSpaceAndControls strips bytes such as \x01, \n, \x1F and \0 but keeps DEL and NBSP. A text
    // made only of characters to strip, like the second row, ends up empty both ways.
    const Case cases[] = {
        {" \tkey = value\t ", kBlanks, "key = value", " \tkey = value"},
        {" \t \t", kBlanks, "", ""},
        {"", kBlanks, "", ""},
        {"COM1=/dev/ttyS0\r", " \t\r", "COM1=/dev/ttyS0", "COM1=/dev/ttyS0"},
        {std::string("\x01\n name\x1F\0", 9), kSpaceAndControls, "name", "\x01\n name"},
        {"Chleb   ", " ", "Chleb", "Chleb"},
        {"\x7F\xA0", kSpaceAndControls, "\x7F\xA0", "\x7F\xA0"},  // DEL and NBSP stay
    };
    // Both functions run on the same text, so each row also shows that trimmedRight leaves the
    // leading characters in place.
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.text, c.characters), c.both) << c.text;
        EXPECT_EQ(trimmedRight(c.text, c.characters), c.right) << c.text;
    }
}

}  // namespace
}  // namespace platform
