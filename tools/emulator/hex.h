// Hex encoding of raw bytes, as the control channel carries them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emulator {

// Upper-case hex digits, two per byte, nothing between them.
std::string toHex(std::string_view bytes);
// The reverse; upper or lower case; nullopt for an odd length or a non-digit.
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace emulator
