// Reading command-line values: numbers, dates, the result code as exit code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

std::optional<double> parseAmount(const std::string& text);  // "12.50" or "12,50"
std::optional<int32_t> parseWhole(const std::string& text);
// "YYYY-MM-DD", optionally followed by " HH:MM[:SS]" or "THH:MM[:SS]".
std::optional<double> parseDate(const std::string& text);
// 0 stays 0; any other result is clamped into 1..255.
int exitCodeOf(int32_t result);

}  // namespace cli
