// The system's regional settings, read from the environment's POSIX locale
// (LC_ALL, LC_NUMERIC, LC_TIME, LANG) without touching the process's global
// locale. Under the C locale the decimal separator is '.'.
#pragma once

#include <string>

namespace platform {

struct RegionalSettings {
    char decimalSeparator = '.';
    std::string shortDateFormat;  // strftime format of the locale's date (D_FMT)
    std::string longTimeFormat;   // strftime format of the locale's time (T_FMT)
};

// Read once per process, on first use.
const RegionalSettings& regionalSettings();
// Re-reads the environment (tests that change the locale variables).
void reloadRegionalSettings();

// A date-time in the system's short date format, and in its long time format.
std::string formatShortDate(double value);
std::string formatLongTime(double value);
// Short date, a space and long time; the time is left out at exactly midnight.
std::string formatShortDateLongTime(double value);

// Number text with '.' or the system separator as the decimal point.
std::string withSystemSeparator(std::string text);
// Parses a decimal number written with the system separator (or '.'); false
// when the text is not a number.
bool parseSystemNumber(const std::string& text, double& value);

}  // namespace platform
