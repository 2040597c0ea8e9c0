// The process's formatting settings as the exporter uses them: fixed at start
// ("yyyy.mm.dd", '.' and '.'), then the installation's after the first login.
#pragma once

#include <string>

namespace dornval {

struct FormatSettings {
    char decimalSeparator = '.';
    char dateSeparator = '.';
    char thousandSeparator = ' ';
    // Delphi-style: d, dd, m, mm, yy, yyyy (letters in either case), '/' for
    // the date separator, text in single or double quotes as it stands.
    std::string shortDateFormat = "yyyy.mm.dd";
};

// The date part of a date-time value in the short date format.
std::string formatShortDate(double value, const FormatSettings& settings);

}  // namespace dornval
