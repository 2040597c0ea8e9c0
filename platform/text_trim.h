// Trimming texts: one function, told which characters to trim.
#pragma once

#include <array>
#include <string_view>

namespace platform {

// Space and tab: the blanks around ini names and values, mail addresses, ...
inline constexpr std::string_view kBlanks = " \t";

namespace detail {
inline constexpr std::array<char, 33> kSpaceAndControlBytes = [] {
    std::array<char, 33> bytes{};
    for (int i = 0; i <= ' '; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i);
    return bytes;
}();
}  // namespace detail
// The space and every control character below it (bytes 0 to 32).
inline constexpr std::string_view kSpaceAndControls(detail::kSpaceAndControlBytes.data(),
                                                    detail::kSpaceAndControlBytes.size());

// The text without the given characters at its start and its end.
std::string_view trimmed(std::string_view text, std::string_view characters = kBlanks);
// The text without the given characters at its end.
std::string_view trimmedRight(std::string_view text, std::string_view characters = kBlanks);

}  // namespace platform
