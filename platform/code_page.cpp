/*
 * Converts text between Windows-1250, UTF-8 and the Mazovia printer bytes. The Windows-1250 tables
 * are filled once from iconv on first use and then shared, so cp1250ToUtf8 and utf8ToCp1250 only
 * look bytes and code points up in them, with appendUtf8 and decodeUtf8 handling the UTF-8 side.
 * The Mazovia conversions swap the bytes of the kMazovia pairs through a 256-entry map. toCp1250
 * first converts other code sets to UTF-8 through iconv, then goes through utf8ToCp1250. Anything
 * without a counterpart becomes '?'.
 */
#include "platform/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_map>

namespace platform {
namespace {

// Marks a byte that has no code point; it is above U+10FFFF, so it never equals a decoded
// character.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The Windows-1250 table as glibc's iconv knows it: byte -> code point, and the
// reverse. Built once; the conversions themselves are table look-ups, so they
// are thread-safe and need no iconv handle per call.
struct Cp1250Table {
    // Indexed by byte; each entry is a code point or kNoCharacter.
    std::array<char32_t, 256> toUnicode{};
    // Built from toUnicode, so it holds only bytes that decoded; a non-ASCII character reaches
    // Windows-1250 only through a lookup here.
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    Cp1250Table() {
        // The lower half is ASCII and needs no iconv. The upper half stays unmapped unless iconv
        // decodes it, so an iconv without CP1250 turns every byte from 0x80 up into '?'.
        for (unsigned b = 0; b < 128; ++b) toUnicode[b] = b;
        for (unsigned b = 128; b < 256; ++b) toUnicode[b] = kNoCharacter;
        iconv_t cd = iconv_open("UTF-32LE", "CP1250");
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            for (unsigned b = 128; b < 256; ++b) {
                char in = static_cast<char>(b);
                unsigned char out[8] = {};
                char* inPtr = &in;
                char* outPtr = reinterpret_cast<char*>(out);
                size_t inLeft = 1, outLeft = sizeof out;
                // Only a result of exactly four bytes, one UTF-32LE code point, is taken, and it
                // is assembled little-endian. A failed or differently sized result leaves the byte
                // unmapped.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
                    sizeof out - outLeft == 4) {
                    toUnicode[b] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                                         static_cast<uint32_t>(out[3]) << 24);
                }
                // Resets the conversion state, so a failure on one byte cannot affect the next.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
            iconv_close(cd);
        }
        // When two bytes decode to the same code point, emplace keeps the lower byte.
        for (unsigned b = 0; b < 256; ++b)
            if (toUnicode[b] != kNoCharacter)
                fromUnicode.emplace(toUnicode[b], static_cast<unsigned char>(b));
    }
};

const Cp1250Table& cp1250() {
    // A function-local static is built once, on the first call, even when several threads reach it
    // together.
    static const Cp1250Table table;
    return table;
}

// Requires c to be at most U+10FFFF. Example: U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6)
// = 0xC3 followed by 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at text[pos] (no overlong forms, no
// surrogates, nothing above U+10FFFF). Returns its length, or 0 when the bytes
// there do not form one.
size_t decodeUtf8(std::string_view text, size_t pos, char32_t& c) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Requires pos < text.size(), which the caller's loop keeps.
    unsigned char lead = byte(pos);
    size_t length;
    char32_t min;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 are refused because they could only start overlong two-byte forms.
        // min is the least code point this length may carry; any smaller value is overlong.
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not decoded.
    if (text.size() - pos < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return 0;
        // Example: C3 A9 starts with c = 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least
        // 0x80 and so is accepted.
        c = (c << 6) | (next & 0x3F);
    }
    // This rejects E0 80 80 (value 0, below 0x800), F4 90 80 80 (above U+10FFFF) and encoded
    // surrogates.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

struct MazoviaPair {
    unsigned char cp1250, mazovia;
};

// The eighteen Polish letters; every other byte passes unchanged.
constexpr MazoviaPair kMazovia[] = {
    {0xB9, 0x86}, {0xE6, 0x8D}, {0xEA, 0x91}, {0xB3, 0x92}, {0xF1, 0xA4}, {0xF3, 0xA2},
    {0x9C, 0x9E}, {0x9F, 0xA6}, {0xBF, 0xA7}, {0xA5, 0x8F}, {0xC6, 0x95}, {0xCA, 0x90},
    {0xA3, 0x9C}, {0xD1, 0xA5}, {0xD3, 0xA3}, {0x8C, 0x98}, {0x8F, 0xA0}, {0xAF, 0xA1},
};

using ByteMap = std::array<unsigned char, 256>;

ByteMap makeByteMap(bool toMazovia) {
    ByteMap map{};
    // The map starts as the identity, and only one direction of each pair is written, so a byte
    // keeps its value unless it is a source side of a pair.
    for (unsigned b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
    for (const auto& pair : kMazovia) {
        if (toMazovia)
            map[pair.cp1250] = pair.mazovia;
        else
            map[pair.mazovia] = pair.cp1250;
    }
    return map;
}

std::string mapBytes(std::string_view text, const ByteMap& map) {
    std::string out(text);
    // One byte in gives one byte out, so the result has the same length as the input.
    for (char& ch : out) ch = static_cast<char>(map[static_cast<unsigned char>(ch)]);
    return out;
}

}  // namespace

std::string cp1250ToUtf8(std::string_view text) {
    const auto& table = cp1250().toUnicode;
    std::string out;
    // This size is a guess: an upper-half byte grows to two or three UTF-8 bytes, so the string
    // may still grow past it.
    out.reserve(text.size() + text.size() / 2);
    for (char ch : text) {
        char32_t c = table[static_cast<unsigned char>(ch)];
        if (c == kNoCharacter)
            out += '?';
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToCp1250(std::string_view text) {
    const auto& table = cp1250().fromUnicode;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        size_t length = decodeUtf8(text, pos, c);
        if (length == 0) {  // an invalid byte
            out += '?';
            // Only one byte is skipped, so each byte of a broken sequence gives its own '?'.
            ++pos;
            continue;
        }
        pos += length;
        auto found = table.find(c);
        // A well-formed character with no Windows-1250 byte also becomes a single '?'.
        out += found == table.end() ? '?' : static_cast<char>(found->second);
    }
    return out;
}

std::string cp1250ToMazovia(std::string_view text) {
    // Built on the first call and reused afterwards; the map is only read after that.
    static const ByteMap map = makeByteMap(true);
    return mapBytes(text, map);
}

std::string mazoviaToCp1250(std::string_view text) {
    static const ByteMap map = makeByteMap(false);
    return mapBytes(text, map);
}

std::string toCp1250(std::string_view text, const char* fromCodeset) {
    bool ascii = true;
    // Text with no byte of 0x80 or above is returned as given, whatever the code set.
    for (char ch : text) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (ascii) return std::string(text);
    std::string_view codeset = fromCodeset ? fromCodeset : "";
    // The names are matched exactly and case-sensitively; any other spelling goes through iconv
    // below.
    if (codeset == "UTF-8" || codeset == "utf-8" || codeset == "utf8") return utf8ToCp1250(text);
    if (codeset == "CP1250" || codeset == "WINDOWS-1250") return std::string(text);
    iconv_t cd = iconv_open("UTF-8", fromCodeset ? fromCodeset : "");
    // When iconv does not know the code set, the text is treated as UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8ToCp1250(text);
    std::string utf8;
    char buffer[256];
    // iconv takes a non-const input pointer, but it only reads through it.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        // Converts into a 256-byte buffer. E2BIG only means the buffer filled, and the loop
        // continues from where iconv stopped.
        size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, sizeof buffer - outLeft);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {  // bad or cut-off input byte
            utf8 += '?';
            ++in;
            --inLeft;
            // Resets the shift state before resuming after the skipped byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    // The UTF-8 result, '?' marks included, goes through the same lookup as any other UTF-8 text.
    return utf8ToCp1250(utf8);
}

}  // namespace platform
