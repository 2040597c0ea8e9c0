/*
 * Turns a double into fixed-notation text with snprintf and rounds such text on its digits rather
 * than on the binary value. Take 2.675. Its exact text is "2.67499999…", and rounding that to 2
 * decimals sees a dropped '4' and keeps 2.67. Its fifteen-digit text is "2.67500000000000" (one
 * integer digit, so 14 decimals), and rounding that sees a dropped '5' and gives 2.68. printed
 * supplies the precision as the '*' argument. roundDecimalText cuts the fraction and hands the
 * carry to roundUpLastDigit.
 */
#include "driver/decimal_text.h"

#include <algorithm>
#include <cstdio>

namespace driver {
namespace {

std::string printed(const char* format, int digits, double value) {
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, digits, value);
    // snprintf returns the length it wanted to write, so a longer text is cut to the 511
    // characters that fit. A negative result, an encoding failure, gives an empty text.
    return n < 0 ? std::string()
                 : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

// Adds one unit in the last digit, carrying towards the front.
void roundUpLastDigit(std::string& digits) {
    // Walks back from the end, skipping the point, and turns each '9' into '0' until a digit can
    // be raised. For example, "9.99" becomes "0.00" in the loop and then "10.00" when the leading
    // '1' is inserted.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string exactDecimalText(double magnitude) {
    return printed("%.*f", 60, magnitude);
}

std::string fifteenDigitText(double magnitude) {
    std::string whole = printed("%.*f", 0, magnitude);
    // A whole part of "0" counts as no integer digits, so 0.25 gets 15 decimals. The whole part
    // "123" of 123.4 leaves 12 decimals.
    int integerDigits = whole == "0" ? 0 : static_cast<int>(whole.size());
    return printed("%.*f", std::max(0, 15 - integerDigits), magnitude);
}

std::string roundDecimalText(const std::string& text, int decimals) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // A negative decimals count is treated as 0. When more decimals are asked for than the text
    // has, the fraction is padded with zeros, and the dropped digit counts as '0', so no rounding
    // happens.
    const auto keep = static_cast<size_t>(std::max(decimals, 0));
    const char next = keep < fraction.size() ? fraction[keep] : '0';
    std::string kept = whole;
    if (keep > 0) {
        std::string digits = fraction.substr(0, std::min(keep, fraction.size()));
        digits.resize(keep, '0');
        kept += "." + digits;
    }
    if (next >= '5') roundUpLastDigit(kept);
    return kept;
}

}  // namespace driver
