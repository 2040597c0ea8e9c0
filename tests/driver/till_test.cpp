// Till command payloads and the till information reply.
#include <gtest/gtest.h>

#include "driver/device_queries.h"
#include "driver/printer_session.h"
#include "driver/till_info.h"
#include "driver/till_operations.h"
#include "driver_test_support.h"
#include "platform/date_time.h"

using namespace driver;

namespace {

// Each end date is written as year mod 100, month and day, followed by the mode. So 2005 gives 5
// and 2000 gives 0, and the 0.75 day fraction of the end date is dropped.
TEST(DrvTillPayload, PeriodicReports) {
    EXPECT_EQ(periodicReportByDatesPayload(platform::encodeDate(2005, 3, 1),
                                           platform::encodeDate(2005, 3, 31) + 0.75, 0),
              "5;3;1;5;3;31;0#o");
    EXPECT_EQ(periodicReportByDatesPayload(platform::encodeDate(1999, 12, 1),
                                           platform::encodeDate(2000, 1, 2), 6),
              "99;12;1;0;1;2;6#o");
    // By numbers, the mode comes first and the range follows "#o".
    EXPECT_EQ(periodicReportByNumbersPayload(5, 10, 16), "16#o5/10/");
}

// Cash amounts use the general format with the locale's separator, so 12.5 is not padded to 12.50.
TEST(DrvTillPayload, CashInAndOutUseTheSystemSeparator) {
    {
        drvtest::LocaleScope point("C");
        EXPECT_EQ(cashInPayload(12.5), "0#i12.5/");
        EXPECT_EQ(cashOutPayload(100), "0#d100/");
    }
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    EXPECT_EQ(cashInPayload(12.5), "0#i12,5/");
}

// The cashier name is padded to 32 characters (12 plus 20 spaces) and the code to 8.
TEST(DrvTillPayload, Cashiers) {
    EXPECT_EQ(cashierLoginPayload("Jan Kowalski", "1"),
              "0#pJan Kowalski" + std::string(20, ' ') + "\r1" + std::string(7, ' ') + "\r");
    // On logout the name is cut to 32, and the code is trimmed of spaces before being cut to 8,
    // giving 12345678.
    EXPECT_EQ(cashierLogoutPayload(std::string(40, 'k'), " 123456789 "),
              "0#q" + std::string(32, 'k') + "\r12345678\r");
}

// Rates print with two decimals and the locale separator. A -1 entry comes out as 101 without
// decimals, and a fixed 100 closes the list after the six rates.
TEST(DrvTillPayload, VatRatesAndErrorMode) {
    const double rates[6] = {23, 8, 5, 0, -1, -1};
    {
        drvtest::LocaleScope point("C");
        EXPECT_EQ(vatRatesPayload(rates), "7$p23.00/8.00/5.00/0.00/101/101/100/");
    }
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    EXPECT_EQ(vatRatesPayload(rates), "7$p23,00/8,00/5,00/0,00/101/101/100/");
    EXPECT_EQ(errorModePayload(7), "7#e");
}

TEST(DrvDevicePayload, DisplayAndDailyReports) {
    // A displayed amount is right-aligned in 20 columns (13 spaces plus the 7 characters of
    // 1234.50) and always uses a point.
    EXPECT_EQ(displayAmountFrame(1234.5), "\x1BP5$d" + std::string(13, ' ') + "1234.50\r\x1B\\");
    // Display text is cut to 20, or trimmed and then padded to 20; here the 4 converted characters
    // are followed by 16 spaces.
    EXPECT_EQ(displayTextFrame(std::string(25, 'a')),
              "\x1BP5$d" + std::string(20, 'a') + "\r\x1B\\");
    EXPECT_EQ(displayTextFrame(drvtest::cp(" Żółw ")),
              "\x1BP5$d\xA1\xA2\x92w" + std::string(16, ' ') + "\r\x1B\\");
    // The request is a leading 25, then the two-digit year, month, day, hour, minute and 0. A 1999
    // date produces an empty string instead.
    EXPECT_EQ(dailyReportsRequest(platform::encodeDateTime({2024, 5, 3, 14, 30, 0, 0})),
              "25;24;5;3;14;30;0#s");
    EXPECT_EQ(dailyReportsRequest(platform::encodeDate(1999, 5, 3)), "");
}

// Five fields are filled in order, here year to minute, and the seconds are not stored.
TEST(DrvDevicePayload, ClockReply) {
    int32_t v[5] = {-1, -1, -1, -1, -1};
    int32_t* fields[5] = {&v[0], &v[1], &v[2], &v[3], &v[4]};
    ASSERT_TRUE(parseDateTimeReply("\x1BP1#C24;5;3;14;30;12;\x1B\\", fields));
    EXPECT_EQ(v[0], 24);
    EXPECT_EQ(v[4], 30);
    for (int32_t& x : v) x = -1;
    // Parsing stops at the first bad field: fields before it keep their parsed values, and the
    // rest stay untouched.
    EXPECT_FALSE(parseDateTimeReply("\x1BP1#C24;5;x;14;30;\x1B\\", fields));
    EXPECT_EQ(v[1], 5);
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], -1);
    for (int32_t& x : v) x = -1;
    EXPECT_FALSE(parseDateTimeReply("\x1BP1#C24;5;3x;14;30;\x1B\\", fields));
    EXPECT_EQ(v[1], 5);
    EXPECT_EQ(v[2], -1);  // a number only at the field's start is no number
}

// A 23#s reply body: header "P1#X", six numbers, the date, rates, the
// receipt counter, totalizers, cash, the unique number.
std::string infoReply(const std::string& fields) {
    // Puts ESC before the "P1#X" header and ESC backslash after the fields.
    return "\x1BP1#X" + fields + "\x1B\\";
}

// Amounts are kept as integers of hundredths, 23.00 as 2300 and 150.25 as 15025. The y;m;d fields
// 24;5;3 become the text 05/03/24.
TEST(DrvParseInfo, ReadsEveryField) {
    drvtest::LocaleScope c("C");
    TDfInfo info;
    const std::string reply = infoReply(
        "1;1;0;1;1;3;24;5;3;23.00/8.00/5.00/0.00/101.00/101.00/100.00/57/"
        "100.50/20.00/0.00/0.00/0.00/0.00/0.00/150.25/ABC1234567890");
    ASSERT_EQ(ParseInfo(reply, info), ParseInfoResult::Ok);
    EXPECT_TRUE(info.FiscalMode);
    EXPECT_FALSE(info.Flag3);
    EXPECT_EQ(info.LastTransaction, 1);
    EXPECT_TRUE(info.DecimalsFlag);
    EXPECT_EQ(info.RamResets, 3);
    EXPECT_EQ(info.DateText, "05/03/24");
    // Seven rates give a last index of 6.
    EXPECT_EQ(info.LastRateIndex, 6);
    EXPECT_EQ(info.Rates[0], 2300);
    EXPECT_EQ(info.Rates[6], 10000);
    EXPECT_EQ(info.ReceiptCounter, 57);
    EXPECT_EQ(info.Totals[0], 10050);
    EXPECT_EQ(info.Cash, 15025);
    EXPECT_EQ(info.UniqueNumber, "ABC12345678");  // the first 11 characters
}

TEST(DrvParseInfo, YearsAndTheDecimalsFlag) {
    drvtest::LocaleScope c("C");
    TDfInfo info;
    ASSERT_EQ(ParseInfo(infoReply("0;0;1;2;0;0;97;1;15;22/7/3/1/2/5/X"), info),
              ParseInfoResult::Ok);
    EXPECT_EQ(info.DateText, "01/15/97");
    EXPECT_TRUE(info.Flag3);
    EXPECT_EQ(info.LastRateIndex, 1);  // 6 slashes: two rates
    EXPECT_EQ(info.Rates[0], 22);
    EXPECT_EQ(info.Rates[1], 7);
    EXPECT_EQ(info.ReceiptCounter, 3);
    EXPECT_EQ(info.Totals[1], 2);
    EXPECT_EQ(info.Cash, 5);
}

// Empty text, or text without ESC, is NoFrame; a missing or wrong closing ESC backslash is
// NotClosed; the remaining cases below are closed frames with BadContent.
TEST(DrvParseInfo, BrokenRepliesAreRejected) {
    TDfInfo info;
    EXPECT_EQ(ParseInfo("", info), ParseInfoResult::NoFrame);
    EXPECT_EQ(ParseInfo("P1#X1;2", info), ParseInfoResult::NoFrame);
    EXPECT_EQ(ParseInfo("\x1BP1#X1;1;0;1;1;3;24;5;3;1/2/3/4/5/6/X\x1BZ", info),
              ParseInfoResult::NotClosed);
    EXPECT_EQ(ParseInfo("\x1BP1#X1;1;0;1;1;3;24;5;3;1/2/3/4/5/6/X", info),
              ParseInfoResult::NotClosed);
    // Too few fields: the rates count is right but the header is short.
    EXPECT_EQ(ParseInfo(infoReply("1;1;0;1;3;24;5;3;1/2/3/4/5/6/X"), info),
              ParseInfoResult::BadContent);
    // Too many rates for the record, and none at all.
    EXPECT_EQ(ParseInfo(infoReply("1;1;0;1;1;3;24;5;3;" + std::string(18, '/') + "X"), info),
              ParseInfoResult::BadContent);
    EXPECT_EQ(ParseInfo(infoReply("1;1;0;1;1;3;24;5;3;1/2;3/X"), info),
              ParseInfoResult::BadContent);
    // A field that is not a number, an impossible date.
    EXPECT_EQ(ParseInfo(infoReply("1;1;0;1;1;x;24;5;3;1/2/3/4/5/6/X"), info),
              ParseInfoResult::BadContent);
    // February 30 fails as a date.
    EXPECT_EQ(ParseInfo(infoReply("1;1;0;1;1;3;24;2;30;1/2/3/4/5/6/X"), info),
              ParseInfoResult::BadContent);
}

// A daily-report record as the printer sends it: its kind, the date and, for
// the totals record, the time, three counters and eight amounts.
TEST(DrvDailyRecord, ParsedApartFromTheExchange) {
    drvtest::LocaleScope c("C");
    const std::string totals = "1;2;3;1.50/2.00/0.00/0.00/0.00/0.00/0.00/4.25/";
    // read tells whether the kind and date parsed, and totalsRead is set separately. So an hour of
    // 24 or a missing amount keeps the record but drops its totals.
    struct Case {
        const char* name;
        std::string payload;
        bool read;        // kind and date
        bool totalsRead;  // the rest of a totals record
    } cases[] = {
        {"totals", "P10#X24;5;3;14;30;12;" + totals, true, true},
        {"other_kind", "P11#X24;5;3;anything", true, false},
        {"no_date", "P10#X24;5;", false, false},
        {"date_not_a_number", "P10#X24;x;3;14;30;12;" + totals, false, false},
        {"hour_out_of_range", "P10#X24;5;3;24;30;12;" + totals, true, false},
        {"an_amount_missing", "P10#X24;5;3;14;30;12;1;2;3;1.50/", true, false},
        {"a_counter_not_a_number", "P10#X24;5;3;14;30;12;1;y;3;" + totals.substr(6), true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DailyRecord record;
        ASSERT_EQ(parseDailyRecord(k.payload, record), k.read);
        EXPECT_EQ(record.totalsRead, k.totalsRead);
    }
    DailyRecord record;
    ASSERT_TRUE(parseDailyRecord("P10#X24;5;3;14;30;12;" + totals, record));
    // The kind is the text between P and #X.
    EXPECT_EQ(record.kind, "10");
    EXPECT_EQ(record.year, 24);
    EXPECT_EQ(record.month, 5);
    EXPECT_EQ(record.day, 3);
    // The two-digit year 24 is taken as 2024 when the report time is built.
    EXPECT_EQ(record.reportTime, platform::encodeDateTime({2024, 5, 3, 14, 30, 12, 0}));
    EXPECT_EQ(record.counters, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(record.totals[0], 1.5);
    EXPECT_EQ(record.totals[7], 4.25);
}

}  // namespace
