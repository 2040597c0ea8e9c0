/*
 * Turns a plugin::Value, which holds nothing, a 64-bit integer, a double or a string, into a
 * 32-bit integer or into text; each failed integer conversion throws a std::runtime_error that
 * names the held type.
 */
#include "exporter/value_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace dornval {
namespace {

std::runtime_error conversionError(const char* type) {
    return std::runtime_error(std::string("Could not convert variant of type (") + type +
                              ") into type (Integer)");
}

}  // namespace

int32_t valueToInteger(const plugin::Value& value) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (const int64_t* number = std::get_if<int64_t>(&value)) {
        if (*number < kMin || *number > kMax) throw conversionError("Int64");
        return static_cast<int32_t>(*number);
    }
    if (const double* number = std::get_if<double>(&value)) {
        // nearbyint follows the current rounding mode, by default to nearest with ties to even:
        // 2.5 gives 2 and 3.5 gives 4. NaN and infinities fail the isfinite test.
        double rounded = std::nearbyint(*number);
        if (!std::isfinite(rounded) || rounded < kMin || rounded > kMax)
            throw conversionError("Double");
        return static_cast<int32_t>(rounded);
    }
    const std::string& text = std::get<std::string>(value);
    // Only spaces are trimmed: " 42 " gives 42. With "4 2", from_chars stops at the inner space,
    // ptr misses last, and it throws. An all-space text leaves begin at npos and throws too.
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    int32_t result = 0;
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        if (*first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, result);
        if (ec == std::errc() && ptr == last && first != last) return result;
    }
    throw conversionError("String");
}

std::string valueToText(const plugin::Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return "";
    if (const int64_t* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    if (const double* number = std::get_if<double>(&value)) {
        char buffer[64];
        // %.15g keeps at most 15 significant digits and drops trailing zeros: 0.1 gives "0.1" and
        // 1e20 gives "1e+20".
        std::snprintf(buffer, sizeof buffer, "%.15g", *number);
        return buffer;
    }
    return std::get<std::string>(value);
}

}  // namespace dornval
