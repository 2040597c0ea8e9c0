// Windows-1250 text written as a UTF-8 literal in the source:
// "Błąd"_cp1250 is the zero-terminated Windows-1250 bytes, converted while
// compiling (a character without a Windows-1250 form does not compile). The
// one way the suite writes a Polish text; a file uses it after
// `using namespace platform::literals;`.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

namespace cp1250_detail {

// Unicode code points of the Windows-1250 bytes 0x80 to 0xFF (0 = unassigned).
inline constexpr char32_t kUpperHalf[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

struct NoWindows1250Form {};  // thrown while compiling: the literal does not convert

constexpr char toCp1250(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == cp) return static_cast<char>(0x80 + i);
    throw NoWindows1250Form{};
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

template <std::size_t N>
constexpr std::array<char, N> convert(const Utf8Literal<N>& in) {
    std::array<char, N> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N && in.bytes[i] != '\0';) {
        auto b = static_cast<unsigned char>(in.bytes[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            throw NoWindows1250Form{};
        }
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(in.bytes[i + k]) & 0x3F);
        out[o++] = toCp1250(cp);
        i += extra + 1;
    }
    return out;
}

template <Utf8Literal S>
struct Storage {
    static constexpr auto value = convert(S);
};

}  // namespace cp1250_detail

inline namespace literals {

template <cp1250_detail::Utf8Literal S>
constexpr const char* operator""_cp1250() {
    return cp1250_detail::Storage<S>::value.data();
}

}  // namespace literals

}  // namespace platform
