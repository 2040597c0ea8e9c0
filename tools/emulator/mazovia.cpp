#include "tools/emulator/mazovia.h"

namespace emulator {

namespace {

struct Letter {
    unsigned char mazovia;
    const char* utf8;
};

// ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż
constexpr Letter kLetters[] = {
    {0x86, "\xC4\x85"}, {0x8D, "\xC4\x87"}, {0x91, "\xC4\x99"}, {0x92, "\xC5\x82"},
    {0xA4, "\xC5\x84"}, {0xA2, "\xC3\xB3"}, {0x9E, "\xC5\x9B"}, {0xA6, "\xC5\xBA"},
    {0xA7, "\xC5\xBC"}, {0x8F, "\xC4\x84"}, {0x95, "\xC4\x86"}, {0x90, "\xC4\x98"},
    {0x9C, "\xC5\x81"}, {0xA5, "\xC5\x83"}, {0xA3, "\xC3\x93"}, {0x98, "\xC5\x9A"},
    {0xA0, "\xC5\xB9"}, {0xA1, "\xC5\xBB"},
};

}  // namespace

std::string mazoviaToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F) {
            text.push_back(static_cast<char>(byte));
            continue;
        }
        const char* letter = "?";
        for (const Letter& entry : kLetters) {
            if (entry.mazovia == byte) letter = entry.utf8;
        }
        text += letter;
    }
    return text;
}

}  // namespace emulator
