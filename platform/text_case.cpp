/*
 * Lowercases single Windows-1250 bytes through fixed tables instead of the locale: ASCII capitals
 * and the code page's upper-case letters each map to their lowercase byte, and all other bytes
 * stay as they are. The two comparisons apply this byte by byte.
 */
#include "platform/text_case.h"

#include <algorithm>

namespace platform {

char lowerCp1250(char c) {
    auto b = static_cast<unsigned char>(c);
    // ASCII capitals move up by 32: 'Q' (81) becomes 'q' (113).
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    switch (b) {
        case 0x8A:
            return '\x9A';  // Š
        case 0x8C:
            return '\x9C';  // Ś
        case 0x8D:
            return '\x9D';  // Ť
        case 0x8E:
            return '\x9E';  // Ž
        case 0x8F:
            return '\x9F';  // Ź
        case 0xA3:
            return '\xB3';  // Ł
        case 0xA5:
            return '\xB9';  // Ą
        case 0xAA:
            return '\xBA';  // Ş
        case 0xAF:
            return '\xBF';  // Ż
        case 0xBC:
            return '\xBE';  // Ľ
        default:
            break;
    }
    // The upper block moves by 32, so 0xC0 becomes 0xE0; 0xD7 stays as it is.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);  // not ×
    return c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // With equal sizes, a match can only start at 0 and must cover all of a.
    return a.size() == b.size() && containsIgnoringCase(a, b);
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    auto same = [](char x, char y) { return lowerCp1250(x) == lowerCp1250(y); };
    // std::search returns begin for an empty part, which equals end when the text is empty too, so
    // the part.empty() test covers that case.
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end() ||
           part.empty();
}

}  // namespace platform
