/*
 * Turns the stored "YYYY.MM" month into the date range of a closed month to export, or nothing.
 * Dates come from platform::encodeDate, and the month's length comes from platform::isValidDate.
 */
#include "exporter/monthly_export.h"

#include <charconv>
#include <cstdio>

#include "platform/date_time.h"

namespace dornval {
namespace {

int numberOrZero(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Any character left over makes the value 0: "20a4" gives 0, "04" gives 4.
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

}  // namespace

std::string formatWorkingMonth(int year, int month) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", year, month);
    return buffer;
}

std::optional<MonthRange> closedMonthToExport(const std::string& zamknietyMiesiac, int workingYear,
                                              int workingMonth) {
    const std::string& text = zamknietyMiesiac;
    int year = numberOrZero(text.substr(0, 4));
    // For "2024.04" the year is 2024 and the month 4. A text shorter than two characters is read
    // whole as the month.
    int month = numberOrZero(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    if (year == 0 || month == 0) return std::nullopt;
    // The month that is still open is not exported; this check comes before the range check.
    if (year == workingYear && month == workingMonth) return std::nullopt;
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    MonthRange range;
    range.firstDay = platform::encodeDate(year, month, 1);
    int lastDay = 31;
    while (!platform::isValidDate(year, month, lastDay)) --lastDay;
    range.lastDay = platform::encodeDate(year, month, lastDay);
    return range;
}

}  // namespace dornval
