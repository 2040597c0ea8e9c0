// The compile-time Windows-1250 literal against the system's converter: the
// one way the suite writes its Polish texts must give the bytes iconv gives.
#include "platform/cp1250_literal.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"

using namespace platform::literals;

namespace {

TEST(Cp1250Literal, GivesTheBytesOfTheSystemsConversion) {
    struct Case {
        const char* literal;
        const char* utf8;
    } cases[] = {
        {""_cp1250, ""},
        {"plain ASCII \r\n\t\""_cp1250, "plain ASCII \r\n\t\""},
        {"ąćęłńóśźż"_cp1250, "ąćęłńóśźż"},
        {"ĄĆĘŁŃÓŚŹŻ"_cp1250, "ĄĆĘŁŃÓŚŹŻ"},
        {"Błąd operacji – niezerowe totalizery"_cp1250, "Błąd operacji – niezerowe totalizery"},
        {"€ „cudzysłów” … ‰ ™ ˇ ˘ ˛ ˝ ˙"_cp1250, "€ „cudzysłów” … ‰ ™ ˇ ˘ ˛ ˝ ˙"},
        {"Šťžź ŔÁÂĂÄĹ ŕáâăäĺ ßđ÷"_cp1250, "Šťžź ŔÁÂĂÄĹ ŕáâăäĺ ßđ÷"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(std::string(c.literal), platform::utf8ToCp1250(c.utf8));
    }
}

TEST(Cp1250Literal, IsOneByteACharacterAndEndsWithZero) {
    const char* text = "Żółć"_cp1250;
    EXPECT_EQ(std::string(text), std::string("\xAF\xF3\xB3\xE6"));
    EXPECT_EQ(text[4], '\0');
}

}  // namespace
