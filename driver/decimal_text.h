// Decimal digits of a value as text, and rounding on those digits (half away
// from zero) rather than on the binary value.
#pragma once

#include <string>

namespace driver {

// |value| in fixed notation, exact to 60 decimals ("2.67499999999999982236...").
std::string exactDecimalText(double magnitude);
// |value| in fixed notation with 15 significant digits (at most 15 decimals).
std::string fifteenDigitText(double magnitude);
// A fixed-notation text of a magnitude ("123.456") rounded to `decimals`
// decimals on its digits: a dropped first digit of 5 or more rounds up.
std::string roundDecimalText(const std::string& text, int decimals);

}  // namespace driver
