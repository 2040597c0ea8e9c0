// Number formats of the printer's commands.
#pragma once

#include <string>

namespace driver {

// Fixed point with `decimals` decimals after rounding to at most `precision`
// significant digits, with the given decimal separator (12.5 -> "12.50").
std::string formatFixed(double value, int precision, int decimals, char separator);

// Receipt amount: two decimals, '.', at most 10 significant digits.
std::string formatAmount(double value);
// Receipt quantity: four decimals, '.', at most 10 significant digits.
std::string formatQuantity(double value);
// Customer display amount: two decimals, '.', at most 8 significant digits.
std::string formatDisplayAmount(double value);
// VAT rate: two decimals after rounding to four significant digits, with the
// system's decimal separator (23 -> "23.00" or "23,00").
std::string formatRate(double value);
// General amount: the shortest form with up to 15 significant digits, no
// trailing zeros, the system's decimal separator (12.5, 100).
std::string formatGeneralAmount(double value);
// The general amount with a point whatever the system's separator.
std::string formatGeneral(double value);

// Year - 2000 from 2000 on, else year - 1900 (7 for 2007, 99 for 1999).
int twoDigitYear(int year);

}  // namespace driver
