#include "driver/zaokraglij.h"

#include <charconv>
#include <cmath>
#include <string>

#include "driver/decimal_text.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace driver {

double Zaokraglij(double value, int places) {
    if (places < 0) throw RoundingError("Zaokraglij: wartość dokładności<0"_cp1250);
    if (!std::isfinite(value)) return value;
    // A negative value is rounded by its magnitude and keeps its sign.
    const std::string rounded = roundDecimalText(fifteenDigitText(std::fabs(value)), places);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return std::signbit(value) ? -result : result;
}

}  // namespace driver
