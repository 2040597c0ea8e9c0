// Pure pieces of the device queries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace driver {

// ESC 'P' "5$d" + the text in 20 characters (Mazovia) + CR + ESC '\'.
std::string displayTextFrame(std::string_view text);
// ESC 'P' "5$d" + the amount right-aligned in 20 characters + CR + ESC '\'.
std::string displayAmountFrame(double amount);
// "25;yy;m;d;h;mi;0#s" for the day; years before 2000 give an empty text.
std::string dailyReportsRequest(double day);

// The clock reply: the five ';' fields after the first 'C'. False when a
// field is missing or not a number (the fields read before keep their values).
bool parseDateTimeReply(std::string_view reply, int32_t* fields[5]);

// The kind of the daily-report record that carries the day's totals.
inline constexpr char kDailyTotalsRecord[] = "10";

// One record of the daily-report replies ("P" kind "#" ... "X" yy;m;d;...).
struct DailyRecord {
    std::string kind;
    int32_t year = 0;  // counted from 2000
    int32_t month = 0;
    int32_t day = 0;
    // A totals record: true when its time, counters and amounts are all read.
    bool totalsRead = false;
    double reportTime = 0;
    std::array<int32_t, 3> counters{};
    std::array<double, 8> totals{};
};

// Reads a record from a reply's payload. False when its date cannot be read;
// the other fields of a totals record say whether they were read in
// totalsRead.
bool parseDailyRecord(std::string_view payload, DailyRecord& record);

}  // namespace driver
