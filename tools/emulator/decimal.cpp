/*
 * Converts between decimal text and integers scaled by a power of ten. parseFixed and parseWhole
 * read text into a scaled integer, and formatFixed writes it back with the point put back.
 */
#include "tools/emulator/decimal.h"

namespace emulator {

namespace {

constexpr int kMaxDigits = 15;

}  // namespace

std::optional<int64_t> parseFixed(std::string_view text, int decimals) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int64_t value = 0;
    int digits = 0;
    int fraction = -1;  // digits seen after the point; -1 before it
    for (char c : text) {
        if (c == '.') {
            if (fraction >= 0) return std::nullopt;
            fraction = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        // Counting digits after the point rejects more decimals than the field allows as soon as
        // the extra digit is seen.
        if (fraction >= 0 && ++fraction > decimals) return std::nullopt;
        if (++digits > kMaxDigits) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (digits == 0 || fraction == 0) return std::nullopt;
    // Fills in the missing decimals: "12.5" with 2 decimals reads as 125 with one decimal, so one
    // more factor of ten gives 1250; ".5" gives 50.
    for (int i = fraction < 0 ? 0 : fraction; i < decimals; ++i) value *= 10;
    return negative ? -value : value;
}

std::optional<int64_t> parseWhole(std::string_view text) {
    if (text.find('.') != std::string_view::npos) return std::nullopt;
    return parseFixed(text, 0);
}

std::string formatFixed(int64_t value, int decimals) {
    const bool negative = value < 0;
    // Unsigned negation keeps the most negative value from overflowing.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        if (digits.size() <= size_t(decimals)) {
            // Leading zeros leave one digit before the point: -5 with 2 decimals gives "005", then
            // "0.05".
            digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - size_t(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

}  // namespace emulator
