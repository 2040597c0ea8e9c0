// Values as they travel in the remote-terminal protocol, read and written on
// the terminal's side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

std::optional<int32_t> readInteger(std::string_view text);
// A number with '.' or ',' as its decimal separator (and an optional exponent).
std::optional<double> readReal(std::string_view text);
// A date written in this machine's regional short date (and long time), or
// "yyyy-mm-dd[ hh:mm[:ss]]"; nothing when it is neither.
std::optional<double> readDateTime(std::string_view text);
// A text value to send back: line breaks become 0xFF, tabs spaces.
std::string wireText(std::string_view text);
// The receipt text: every 0xFF becomes CR LF.
std::string receiptFromWire(std::string_view text);

}  // namespace terminal
