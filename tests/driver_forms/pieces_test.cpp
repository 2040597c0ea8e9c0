// The dialogs' computations and descriptions, apart from any printer.
#include <gtest/gtest.h>

#include "driver/forms/report_dialog.h"
#include "driver/forms/settings_dialog.h"
#include "drivers/kavrel/vivo_profile.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/code_page.h"
#include "platform/date_time.h"

namespace {

using namespace driver::forms;

// The cases cover the leap rules. 2024 and 2000 have a 29 February, while 1900 and 2100, divisible
// by 100 but not by 400, end February on the 28th. The rest check 30- and 31-day months and both
// ends of the year.
TEST(MonthRange, RunsFromTheFirstToTheLastDayOfTheMonth) {
    struct Case {
        int year, month, lastDay;
    } cases[] = {
        {2024, 2, 29}, {2023, 2, 28}, {2000, 2, 29},  {1900, 2, 28},
        {2100, 2, 28}, {2024, 4, 30}, {2024, 12, 31}, {1999, 1, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        // The range is compared as encoded day values, so monthRange must give day 1 and the
        // case's last day exactly as platform::encodeDate encodes them.
        const DayRange range = monthRange(c.year, c.month);
        EXPECT_EQ(range.first, platform::encodeDate(c.year, c.month, 1));
        EXPECT_EQ(range.last, platform::encodeDate(c.year, c.month, c.lastDay));
    }
}

// The caption is compared after conversion to code page 1250, because lastTransactionShown returns
// the dialog's byte form and not UTF-8. Any last value other than 1, 0 and 2 alike, gives the same
// second caption. Without a read, the colour is -1 and the caption is bare.
TEST(LastTransaction, SaysHowTheLastOneEndedInItsColour) {
    struct Case {
        bool read;
        int32_t last;
        const char* caption;  // UTF-8
        int color;
    } cases[] = {
        {true, 1, "Ostatnia transakcja OK", 0x408000},                 // green 128, blue 64
        {true, 0, "Ostatnia transakcja UNIEWA\u017bNIONA", 0x8000FF},  // red 255, blue 128
        {true, 2, "Ostatnia transakcja UNIEWA\u017bNIONA", 0x8000FF},
        {false, 1, "Ostatnia transakcja", -1},
    };
    for (const Case& c : cases) {
        const LastTransactionShown shown = lastTransactionShown(c.read, c.last);
        EXPECT_EQ(shown.caption, platform::utf8ToCp1250(c.caption)) << c.caption;
        EXPECT_EQ(shown.color, c.color) << c.caption;
    }
}

TEST(TaxRateFile, HundredthsOfRatesAboveZeroZeroAsItIsNegativeEmptyAndKey5MinusOne) {
    const double rates[6] = {22, 7, 0, 3, -1, 5};
    const std::array<std::string, 7> expected = {"2200", "700", "0", "300", "-1", "", "500"};
    EXPECT_EQ(taxRateFileValues(rates), expected);
    struct Case {
        double rate;
        const char* value;
    } cases[] = {{22.5, "2250"},  {0.01, "1"}, {8.07, "807"},
                 {99.99, "9999"}, {-10, ""},   {101, "10100"}};
    for (const Case& c : cases) EXPECT_EQ(taxRateFileValue(c.rate), c.value) << c.rate;
}

// Without hundredths, 0 to 99 are whole percents, shown as they are and active. Any other value is
// read as hundredths and is inactive: 101 gives "1.01" and -1 gives "-0.01". With hundredths, 0 to
// 9999 are active and 10000 and above are not.
TEST(RateShown, WholePercentsAndHundredths) {
    struct Case {
        int32_t rate;
        bool hundredths;
        const char* text;
        bool active;
    } cases[] = {
        {22, false, "22", true},        {0, false, "0", true},
        {99, false, "99", true},        {2200, false, "22.00", false},
        {101, false, "1.01", false},    {100, false, "1.00", false},
        {-1, false, "-0.01", false},    {2300, true, "23.00", true},
        {0, true, "0.00", true},        {9999, true, "99.99", true},
        {10000, true, "100.00", false}, {10100, true, "101.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + (c.hundredths ? " in hundredths" : ""));
        const RateShown shown = rateShown(c.rate, c.hundredths);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.active, c.active);
    }
}

// With false as the second member, 0 gives no text, which is the first opening's choice. The
// expected text for 17 is written as code-page-1250 bytes (\xF3, \xEA), because the function's
// result is compared undecoded.
TEST(ReportStatusText, NamesTheChosenReportAndNothingForTheFirstOpeningsChoice) {
    const auto& thermal = sodrin::thermalProfile();
    EXPECT_EQ(reportStatusText(thermal, {0, false}), "");
    EXPECT_EQ(reportStatusText(thermal, {0, true}),
              "Wybrany raport: Raport fiskalny okresowy wg dat");
    EXPECT_EQ(reportStatusText(thermal, {17, false}),
              "Wybrany raport: Raport fiskalny skr\xF3"
              "cony miesi\xEA"
              "czny");
}

TEST(DialogDescriptions, AreWholeForBothPrinters) {
    for (const driver::PrinterProfile* profile :
         {&sodrin::thermalProfile(), &kavrel::vivoProfile()}) {
        SCOPED_TRACE(profile->moduleName);
        // An empty fault means the description is whole; both profiles are checked, so each
        // driver's report and settings dialogs must be complete.
        EXPECT_EQ(ui::descriptionFault(reportDialogDescription(*profile)), "");
        EXPECT_EQ(ui::descriptionFault(settingsDialogDescription(*profile)), "");
    }
}

}  // namespace
