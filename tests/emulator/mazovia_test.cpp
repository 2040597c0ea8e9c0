// The emulator's Mazovia table against the platform's: each is written on its
// own, so a wrong byte in either shows here.
#include "tools/emulator/mazovia.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace {

TEST(MazoviaTable, AgreesWithThePlatformOnEveryUpperByte) {
    int letters = 0;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string mazovia(1, char(byte));
        const std::string ours = emulator::mazoviaToUtf8(mazovia);
        const std::string cp1250 = platform::mazoviaToCp1250(mazovia);
        if (ours == "?") {
            // Not a Polish letter: the platform leaves the byte as it is.
            EXPECT_EQ(cp1250, mazovia);
            continue;
        }
        ++letters;
        EXPECT_EQ(platform::cp1250ToUtf8(cp1250), ours);
        EXPECT_EQ(platform::cp1250ToMazovia(cp1250), mazovia);
    }
    EXPECT_EQ(letters, 18);
}

TEST(MazoviaTable, AsciiPassesAndControlBytesShowAsQuestionMarks) {
    EXPECT_EQ(emulator::mazoviaToUtf8("Abc 1/;"), "Abc 1/;");
    EXPECT_EQ(emulator::mazoviaToUtf8(std::string("\x1b\r\x7f", 3)), "???");
    // "Łódź"
    EXPECT_EQ(emulator::mazoviaToUtf8("\x9C\xA2\x64\xA6"), "\xC5\x81\xC3\xB3\x64\xC5\xBA");
}

}  // namespace
