// The device queries and accessories over a printer session (display,
// drawer, bell, clock, version, till information, VAT rates, daily reports,
// status bytes, the status check), and their pure pieces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "contract/entry_points.h"
#include "driver/notifier.h"
#include "driver/printer_session.h"
#include "driver/till_info.h"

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

class DeviceQueries {
  public:
    DeviceQueries(PrinterSession& session, Notifier& notifier);

    // Where the model has a customer display: the frame, then its result.
    int32_t DisplayText(std::string_view text);
    int32_t DisplayAmount(double amount);
    int32_t OpenDrawer();
    void Bell();
    // 0 with the fields; the exchange's failure; 107 after a message.
    int32_t ReadDateTime(int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                         int32_t& minute);
    int32_t ReadVersion(std::string& type, std::string& version);
    // 0, or the failure (exchange code, 23 or 107) after its message.
    int32_t ReadInfo(TDfInfo& info);
    // The date, the unique number and the rates in a message.
    int32_t ShowTillInfo();
    int32_t ReadVatRates(double rates[7]);
    int32_t ReadDailyReports(TDailyTotals& totals, double day);
    // The decoded ENQ or DLE byte in a message, where the model shows it.
    void ShowStatusBytes(std::string_view kind);
    // The status check: 1 after a message naming the problem, else 0.
    int32_t CheckPrinterStatus();

  private:
    PrinterSession& session_;
    Notifier& notifier_;
};

}  // namespace driver
