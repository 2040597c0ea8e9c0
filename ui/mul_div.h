// The Windows MulDiv rule, which the dialogs' sizing and the progress bar
// rely on to the pixel: number * numerator / denominator computed in 64 bits,
// rounded to the nearest integer with halves away from zero; -1 when the
// denominator is 0 or the result does not fit in 32 bits.
#pragma once

#include <cstdint>

namespace ui {

constexpr int32_t mulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t p = product < 0 ? 0 - static_cast<uint64_t>(product) : product;
    const uint64_t d = denominator < 0
                           ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator))
                           : static_cast<uint64_t>(denominator);
    const uint64_t q = (p + d / 2) / d;  // halves up, on magnitudes: away from zero
    if (q > (negative ? 2147483648ull : 2147483647ull)) return -1;
    return negative ? static_cast<int32_t>(0 - static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

}  // namespace ui
