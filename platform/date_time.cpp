/*
 * Converts between day-number date-times and calendar fields, and formats them. Encoding checks
 * the fields, turns the date into a day count with daysFromCivil and adds the time as a fraction
 * of a day. Decoding splits off the whole days, rounds the fraction to milliseconds and inverts
 * the day count with civilFromDays. now and the three formatters build on these two conversions.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace platform {
namespace {

constexpr int64_t kMsPerDay = 86400000;
// Day numbers of 0001-01-01 and 9999-12-31 (days since 1899-12-30).
constexpr int64_t kFirstDay = -693593;
constexpr int64_t kLastDay = 2958465;

// Days since 1899-12-30 of a proleptic Gregorian date (valid dates only).
int64_t daysFromCivil(int year, int month, int day) {
    // Counts years from March so that the leap day falls last. Example: 1970-01-01 gives y = 1969,
    // era 4, yoe 369, doy 306 and doe 135080, so 4 * 146097 + 135080 - 719468 + 25569 = 25569.
    int64_t y = year - (month <= 2 ? 1 : 0);
    // Floor division keeps era correct for negative years.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t mp = (month + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}

void civilFromDays(int64_t serial, CivilDateTime& out) {
    // Shifts the serial to days since 0000-03-01, the inverse of daysFromCivil.
    int64_t z = serial - 25569 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // In the March-based count, January and February belong to the following calendar year.
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; isValidDate checks it before calling.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidTime(const CivilDateTime& v) {
    return v.hour >= 0 && v.hour < 24 && v.minute >= 0 && v.minute < 60 && v.second >= 0 &&
           v.second < 60 && v.millisecond >= 0 && v.millisecond < 1000;
}

}  // namespace

bool isValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

double encodeDate(int year, int month, int day) {
    if (!isValidDate(year, month, day))
        throw std::invalid_argument("Invalid argument to date encode");
    return static_cast<double>(daysFromCivil(year, month, day));
}

double encodeDateTime(const CivilDateTime& value) {
    if (!isValidTime(value)) throw std::invalid_argument("Invalid argument to time encode");
    double date = encodeDate(value.year, value.month, value.day);
    double time =
        static_cast<double>(((value.hour * 60 + value.minute) * 60 + value.second) * 1000 +
                            value.millisecond) /
        kMsPerDay;
    // Before 1899-12-30 the time of day still counts forward: -1.25 is
    // 1899-12-29 06:00.
    return date < 0 ? date - time : date + time;
}

CivilDateTime decodeDateTime(double value) {
    CivilDateTime out;
    // NaN, infinities and values outside the day range keep CivilDateTime's defaults, 1899-12-30
    // 00:00.
    if (!std::isfinite(value) || value <= static_cast<double>(kFirstDay - 1) ||
        value >= static_cast<double>(kLastDay + 1))
        return out;
    double whole = std::trunc(value);
    auto days = static_cast<int64_t>(whole);
    // Rounded to milliseconds, so 10:00 never comes out as 09:59:59.999.
    auto ms = static_cast<int64_t>(std::llround(std::fabs(value - whole) * kMsPerDay));
    if (ms >= kMsPerDay) {  // rounds up to midnight of the next day
        ms -= kMsPerDay;
        // Adding a day is right for negative values as well, because their time also counts
        // forward from the truncated day.
        ++days;
        // Rounding only raises the day, so only the upper bound can be passed; the last
        // millisecond of the range is returned instead.
        if (days > kLastDay) return CivilDateTime{9999, 12, 31, 23, 59, 59, 999};
    }
    civilFromDays(days, out);
    out.hour = static_cast<int>(ms / 3600000);
    out.minute = static_cast<int>(ms / 60000 % 60);
    out.second = static_cast<int>(ms / 1000 % 60);
    out.millisecond = static_cast<int>(ms % 1000);
    return out;
}

double now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    CivilDateTime v;
    v.year = local.tm_year + 1900;
    v.month = local.tm_mon + 1;
    v.day = local.tm_mday;
    v.hour = local.tm_hour;
    v.minute = local.tm_min;
    v.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    // tv_nsec is below one second, so this value stays between 0 and 999.
    v.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return encodeDateTime(v);
}

std::string formatYmdDots(double value) {
    CivilDateTime v = decodeDateTime(value);
    char buffer[32];
    // A value outside the range prints as 1899.12.30, the decoder's default.
    std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", v.year, v.month, v.day);
    return buffer;
}

std::string formatHourMinute(double value) {
    CivilDateTime v = decodeDateTime(value);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", v.hour, v.minute);
    return buffer;
}

std::string formatLogStamp(double value) {
    CivilDateTime v = decodeDateTime(value);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d %02d:%02d:%02d", v.year, v.month, v.day,
                  v.hour, v.minute, v.second);
    return buffer;
}

}  // namespace platform
