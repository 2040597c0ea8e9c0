/*
 * Converts between calendar times and seconds since 1970 using the days-from-civil method, and
 * keeps the printer's clock as a fixed offset from a host clock. now and set both read the host
 * clock, so the printer's time runs on at host speed after being set.
 */
#include "tools/emulator/printer_clock.h"

#include <cstdio>
#include <ctime>

namespace emulator {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March so that the leap day ends each year. Month 3, day 1 gives doy
    // 0, and month 1 gives (153*10+2)/5 = 306.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

DateTime hostLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

bool DateTime::valid() const {
    return year >= 1900 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

int64_t DateTime::serial() const {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromSerial(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so -1 second gives days 0 and rest -1. The fix-up turns
    // that into day -1 at 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Inverse of daysFromCivil.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    DateTime t;
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    t.year = int(yoe + era * 400 + (t.month <= 2));
    t.hour = int(rest / 3600);
    t.minute = int(rest % 3600 / 60);
    t.second = int(rest % 60);
    return t;
}

std::string DateTime::text() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return buffer;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    DateTime t;
    char tail = 0;
    const std::string copy(text);
    // The trailing %c converts only when characters follow the seconds, which makes read 7, so
    // such text is refused.
    const int read = std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day,
                                 &t.hour, &t.minute, &t.second, &tail);
    if (read != 6 || !t.valid()) return std::nullopt;
    return t;
}

// An empty host clock falls back to the host's local time.
PrinterClock::PrinterClock(HostClock host) : host_(host ? std::move(host) : hostLocalTime) {}

DateTime PrinterClock::now() const {
    return DateTime::fromSerial(host_().serial() + offset_);
}

void PrinterClock::set(const DateTime& time) {
    // Setting the clock to the host's own time gives offset 0, after which followsHost reports
    // true.
    offset_ = time.serial() - host_().serial();
}

}  // namespace emulator
