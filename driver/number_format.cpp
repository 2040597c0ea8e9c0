/*
 * Turns doubles into the decimal texts the printer's commands carry. formatFixed rounds an exact
 * decimal expansion to a share of significant digits and pads it with zeros to the requested
 * decimals. The per-field wrappers only fix precision, decimals and separator, and formatGeneral
 * gives the shortest %g form with an upper-case exponent. Both paths give NAN, INF or -INF for
 * values that are not finite, and strip a minus left on a result that rounds to zero.
 */
#include "driver/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "driver/decimal_text.h"
#include "platform/regional_settings.h"

namespace driver {
namespace {

std::string printf_(const char* format, int digits, double value) {
    char buffer[512];
    // snprintf returns the length it wanted to write, so a longer result is cut to what the
    // 512-byte buffer holds.
    int n = std::snprintf(buffer, sizeof buffer, format, digits, value);
    if (n < 0) return {};
    return std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// "-0.00" and the like lose their sign.
void dropNegativeZero(std::string& text) {
    // Only a minus followed by no nonzero digit goes: "-0.00" becomes "0.00", while "-0.01" keeps
    // its sign.
    if (text.empty() || text[0] != '-') return;
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] >= '1' && text[i] <= '9') return;
    text.erase(0, 1);
}

}  // namespace

std::string formatFixed(double value, int precision, int decimals, char separator) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    // Digits before the point take their share of the significant digits; the
    // digits are rounded half away from zero, as the decimal text reads.
    const std::string exact = exactDecimalText(std::fabs(value));
    // Below 1 the exact text starts "0.", and that zero counts as no integer digit: 123.45 gives
    // 3, 0.5 gives 0.
    const size_t integerDigits = exact.find('.') == 1 && exact[0] == '0' ? 0 : exact.find('.');
    // Example: 123456789.5 with precision 10 and 2 decimals has 9 integer digits, so used = min(2,
    // 1) = 1, giving "123456789.5" padded to "123456789.50"; with more integer digits than
    // precision it clamps to 0.
    const int used = std::max(0, std::min(decimals, precision - static_cast<int>(integerDigits)));
    std::string text = roundDecimalText(exact, used);
    if (used < decimals) {
        if (used == 0) text += '.';
        text.append(static_cast<size_t>(decimals - used), '0');
    }
    // signbit also catches -0.0 and values that rounded to zero, and the next call removes that
    // sign again: -0.001 at 2 decimals becomes "-0.00", then "0.00".
    if (std::signbit(value)) text.insert(text.begin(), '-');
    dropNegativeZero(text);
    // With no decimals there is no point to replace.
    if (decimals > 0) text[text.find('.')] = separator;
    return text;
}

std::string formatAmount(double value) {
    return formatFixed(value, 10, 2, '.');
}
std::string formatQuantity(double value) {
    return formatFixed(value, 10, 4, '.');
}
std::string formatDisplayAmount(double value) {
    return formatFixed(value, 8, 2, '.');
}

std::string formatRate(double value) {
    return formatFixed(value, 4, 2, platform::regionalSettings().decimalSeparator);
}

std::string formatGeneral(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    std::string text = printf_("%.*g", 15, value);
    dropNegativeZero(text);
    size_t e = text.find('e');
    if (e == std::string::npos) return text;
    // 1e+20 -> 1E20, 1e-07 -> 1E-7
    std::string mantissa = text.substr(0, e);
    // atoi reads past the 'e', so a '+' and leading zeros of the exponent vanish.
    int exponent = std::atoi(text.c_str() + e + 1);
    return mantissa + "E" + std::to_string(exponent);
}

std::string formatGeneralAmount(double value) {
    return platform::withSystemSeparator(formatGeneral(value));
}

int twoDigitYear(int year) {
    return year >= 2000 ? year - 2000 : year - 1900;
}

}  // namespace driver
