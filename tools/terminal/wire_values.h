// Values as they travel in the remote-terminal protocol, read and written on
// the terminal's side.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace terminal {

// A value in a form the terminal reads but with fields no real value has (a
// 61st second, a 30 February, an infinite amount): the request is malformed.
class MalformedValue : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::optional<int32_t> readInteger(std::string_view text);
// A finite number with '.' or ',' as its decimal separator (and an optional
// exponent); nothing for anything else, "nan" and "inf" included.
std::optional<double> readReal(std::string_view text);
// A date written in this machine's regional short date (and long time), or
// "yyyy-mm-dd[ hh:mm[:ss]]"; nothing when it is neither. Throws
// MalformedValue when it has one of those forms but is no real date or time.
std::optional<double> readDateTime(std::string_view text);
// A text value to send back: line breaks become 0xFF, tabs spaces.
std::string wireText(std::string_view text);
// The receipt text: every 0xFF becomes CR LF.
std::string receiptFromWire(std::string_view text);

}  // namespace terminal
