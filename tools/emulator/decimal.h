// Fixed-point numbers as the printer reads and writes them: a point as the
// decimal separator, never a comma, and no more decimals than the field has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

// "12.5" with 2 decimals -> 1250. Accepts an optional '-', digits and at most
// `decimals` digits after a '.'; anything else (a comma, blanks, an empty
// text, more decimals, more than 15 digits) gives nullopt.
std::optional<int64_t> parseFixed(std::string_view text, int decimals);
// A whole decimal number, optional '-'; nullopt for anything else.
std::optional<int64_t> parseWhole(std::string_view text);
// 1250 with 2 decimals -> "12.50"; -5 -> "-0.05".
std::string formatFixed(int64_t value, int decimals);

}  // namespace emulator
