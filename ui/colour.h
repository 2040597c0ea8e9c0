// The suite's colours: 32-bit values, low byte red, then green, then blue.
#pragma once

#include <cstdint>

namespace ui {

using Colour = uint32_t;

inline constexpr Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

}  // namespace ui
