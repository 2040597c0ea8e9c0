// Date-time values as the suite passes them: days since 30 December 1899,
// the fraction being the time of day.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct CivilDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Years 1 to 9999. An invalid date or time throws std::invalid_argument.
// Before 1899-12-30 the value is negative and its fraction's absolute value
// is still the time of day (-1.25 is 1899-12-29 06:00).
double encodeDate(int year, int month, int day);
double encodeDateTime(const CivilDateTime& value);
// Rounded to the millisecond. A value outside years 1 to 9999 (or not a
// number) decodes as 1899-12-30 00:00.
CivilDateTime decodeDateTime(double value);
bool isValidDate(int year, int month, int day);
// The current local date and time.
double now();

// "yyyy.mm.dd"
std::string formatYmdDots(double value);
// "hh:nn" (24-hour)
std::string formatHourMinute(double value);
// "yyyy.mm.dd hh:mm:ss" as the exporter's log writes it
std::string formatLogStamp(double value);

}  // namespace platform
