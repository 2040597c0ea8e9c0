// Rounding on the decimal text of a value, half away from zero: the value is
// written with 15 significant digits and the digits are rounded, so 1.005
// gives 1.01 where rounding the binary value would give 1.00.
#pragma once

#include <stdexcept>

namespace driver {

class RoundingError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Throws RoundingError ("Zaokraglij: wartość dokładności<0") when places < 0.
double Zaokraglij(double value, int places);

}  // namespace driver
