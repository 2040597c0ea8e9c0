// Whole numbers in ini values, read as the ini-file classes read them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Decimal with an optional sign, or "0x"/"0X" and up to eight hexadecimal
// digits (taken as the 32 bits of the number, so 0xFFFFFFFF is -1). Blanks
// around the number are allowed. False for anything else, including a decimal
// number outside the int32 range.
bool parseIniInteger(std::string_view text, int32_t& value);

}  // namespace platform
