// Which closed month the export task sends again as monthly data, decided by
// "ZamknietyMiesiac" ("YYYY.MM", the month open at the last export) and the
// database's working year and month.
#pragma once

#include <optional>
#include <string>

namespace dornval {

// The year in decimal, '.', the month in two digits: "2024.04".
std::string formatWorkingMonth(int year, int month);

struct MonthRange {
    double firstDay;
    double lastDay;
};

// The month to export: its year is the first four characters, its month the
// last two (0 when not a number). Nothing when either is 0, when it is the
// working month, or when it is not a calendar month (a month of 13 or a
// negative year would otherwise stop every run at the same point).
std::optional<MonthRange> closedMonthToExport(const std::string& zamknietyMiesiac, int workingYear,
                                              int workingMonth);

}  // namespace dornval
