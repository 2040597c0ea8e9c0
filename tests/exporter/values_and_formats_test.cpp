// The exporter's small pure parts: the closed month, date formats, parameter
// values, the daily report's options, mail addresses and headers.
#include <gtest/gtest.h>

#include "exporter/format_settings.h"
#include "exporter/mail.h"
#include "exporter/monthly_export.h"
#include "exporter/task_frame.h"
#include "exporter/value_conversion.h"
#include "platform/date_time.h"

namespace dornval {
namespace {

using platform::encodeDate;

// Every closed month other than the working one comes back whole. 2024.02 ends on the 29th and
// 2023.02 on the 28th. 2023.12 against working month 2024.01 crosses a year. 2024.11 is later than
// working month 2024.04 and is still exported.
TEST(ExporterClosedMonth, ExportsAnEarlierOrOtherMonthWhole) {
    struct Case {
        const char* closed;
        int year, month;
        double first, last;
    };
    const Case cases[] = {
        {"2024.03", 2024, 4, encodeDate(2024, 3, 1), encodeDate(2024, 3, 31)},
        {"2023.12", 2024, 1, encodeDate(2023, 12, 1), encodeDate(2023, 12, 31)},
        {"2024.02", 2024, 3, encodeDate(2024, 2, 1), encodeDate(2024, 2, 29)},
        {"2023.02", 2023, 3, encodeDate(2023, 2, 1), encodeDate(2023, 2, 28)},
        {"2024.11", 2024, 4, encodeDate(2024, 11, 1), encodeDate(2024, 11, 30)},
    };
    for (const Case& c : cases) {
        auto range = closedMonthToExport(c.closed, c.year, c.month);
        ASSERT_TRUE(range.has_value()) << c.closed;
        EXPECT_EQ(range->firstDay, c.first) << c.closed;
        EXPECT_EQ(range->lastDay, c.last) << c.closed;
    }
}

// All of these are refused with no range: the working month itself, letters, year 0000, month 00
// or 13, a one-digit month, a text too short, and a signed year.
TEST(ExporterClosedMonth, NothingForTheWorkingMonthOrWhatIsNotAMonth) {
    for (const char* closed : {"2024.04", "abcd.ef", "2024.xx", "0000.03", "2024.00", "2024.3",
                               "2024.13", "24", "-001.03"})
        EXPECT_FALSE(closedMonthToExport(closed, 2024, 4).has_value()) << closed;
}

// The month is always two digits, zero-padded below ten.
TEST(ExporterWorkingMonth, YearDotTwoDigitMonth) {
    EXPECT_EQ(formatWorkingMonth(2024, 4), "2024.04");
    EXPECT_EQ(formatWorkingMonth(2024, 12), "2024.12");
}

TEST(ExporterShortDate, FollowsTheInstallationsFormat) {
    // The fractional half day must not show in a date-only format.
    double date = encodeDate(2024, 3, 5) + 0.5;
    struct Case {
        const char* format;
        char separator;
        const char* expected;
    };
    // The '/' in the format is replaced by the separator, so the second case prints '-'. A '-'
    // written in the format stays as written. d and m print without leading zeros, yy prints two
    // digits, and a quoted 'r.' is copied literally.
    const Case cases[] = {
        {"yyyy.mm.dd", '.', "2024.03.05"},   {"dd/MM/yyyy", '-', "05-03-2024"},
        {"d.m.yy", '.', "5.3.24"},           {"yyyy-MM-dd", '.', "2024-03-05"},
        {"dd 'r.' yyyy", '.', "05 r. 2024"},
    };
    for (const Case& c : cases) {
        // Fresh settings per case, so only the format and separator differ from the defaults.
        FormatSettings settings;
        settings.shortDateFormat = c.format;
        settings.dateSeparator = c.separator;
        EXPECT_EQ(formatShortDate(date, settings), c.expected) << c.format;
    }
}

// An empty value counts as 0, a whole double converts, and a text is trimmed before parsing.
TEST(ExporterValues, IntegersFromNumbersAndDecimalTexts) {
    EXPECT_EQ(valueToInteger(plugin::Value{}), 0);
    EXPECT_EQ(valueToInteger(plugin::Value{int64_t{2024}}), 2024);
    EXPECT_EQ(valueToInteger(plugin::Value{4.0}), 4);
    EXPECT_EQ(valueToInteger(plugin::Value{std::string(" 12 ")}), 12);
    // Non-numeric or empty text throws, as do 2^40 and 1e20, which are too large for the result.
    for (const plugin::Value& bad :
         {plugin::Value{std::string("kwiecien")}, plugin::Value{std::string("")},
          plugin::Value{int64_t{1} << 40}, plugin::Value{1e20}})
        EXPECT_THROW(valueToInteger(bad), std::runtime_error);
    EXPECT_EQ(valueToText(plugin::Value{std::string("ID")}), "ID");
    EXPECT_EQ(valueToText(plugin::Value{int64_t{7}}), "7");
    // An empty value becomes an empty text, not "0".
    EXPECT_EQ(valueToText(plugin::Value{}), "");
}

// Short option strings are filled with 'B' up to nine letters. A longer string is returned
// unchanged, not cut.
TEST(ExporterReportOptions, PaddedWithBToNineLetters) {
    EXPECT_EQ(dailyReportOptions("AC"), "ACBBBBBBB");
    EXPECT_EQ(dailyReportOptions(""), "BBBBBBBBB");
    EXPECT_EQ(dailyReportOptions("ABCDEFGHIJ"), "ABCDEFGHIJ");
}

// Surrounding spaces are trimmed and the port defaults to 25. An IPv6 host goes in brackets when a
// port follows. A bare "::1" is taken whole as the host. Ports 0 and 70000, an empty or
// non-numeric port, an empty text and a user part are all refused.
TEST(ExporterMailAddress, PortTwentyFiveUnlessGiven) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"smtp.example.pl", true, "smtp.example.pl", 25},
        {" smtp.example.pl:2525 ", true, "smtp.example.pl", 2525},
        {"127.0.0.5:40000", true, "127.0.0.5", 40000},
        {"[::1]:2525", true, "::1", 2525},
        {"[::1]", true, "::1", 25},
        {"::1", true, "::1", 25},
        {"host:0", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:", false, "", 0},
        {"host:x", false, "", 0},
        {"", false, "", 0},
        {"user@host", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 0;
        ASSERT_EQ(parseMailServerAddress(c.text, host, port), c.ok) << c.text;
        // On refusal the outputs are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

// The text in angle brackets is taken as the address, and empty pieces between commas are dropped.
TEST(ExporterRecipients, SplitAtCommasAndTrimmed) {
    EXPECT_EQ(recipientAddresses(" a@x.pl , Jan <b@x.pl>,,c@x.pl "),
              (std::vector<std::string>{"a@x.pl", "b@x.pl", "c@x.pl"}));
    // A list of only separators and spaces gives no recipients.
    EXPECT_TRUE(recipientAddresses(" , ").empty());
}

TEST(ExporterHeaderText, PlainAsciiStaysNonAsciiBecomesEncodedWords) {
    // Pure ASCII, brackets and "->" included, is left as it is.
    EXPECT_EQ(encodeHeaderText("Dornval->Marvento ID [s].[b]"), "Dornval->Marvento ID [s].[b]");
    // Non-ASCII UTF-8 becomes one base64 "B" encoded word.
    EXPECT_EQ(encodeHeaderText("\xC5\x81\xC3\xB3\x64\xC5\xBA"), "=?UTF-8?B?xYHDs2TFug==?=");
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "\xC4\x85";  // 80 bytes, no split inside a letter
    std::string encoded = encodeHeaderText(longText);
    // An encoded text this long is folded into several encoded words joined by CRLF and a space.
    EXPECT_NE(encoded.find("?=\r\n =?UTF-8?B?"), std::string::npos);
}

}  // namespace
}  // namespace dornval
