// Device queries and accessories on the wire.
#include <cmath>
#include <cstring>

#include "platform/date_time.h"
#include "platform/ini_document.h"
#include "sodrin_fixture.h"

namespace sodrintest {
namespace {

// Each call that reads the clock sends one "#c" query, so three calls put three frames on the
// wire.
TEST_F(SodrinTest, Clock) {
    start();
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    ASSERT_EQ(lib->_dfPobierzDateICzas(&year, &month, &day, &hour, &minute), 0);
    // The year comes back as two digits, 24.
    EXPECT_EQ(year, 24);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 3);
    EXPECT_EQ(hour, 14);
    EXPECT_EQ(minute, 30);
    ASSERT_EQ(lib->_dfPobierzDate(&year, &month, &day), 0);
    ASSERT_EQ(lib->_dfPobierzCzas(&hour, &minute), 0);
    EXPECT_EQ(hour, 14);
    expectReceived(checked("#c") + checked("#c") + checked("#c"));
}

TEST_F(SodrinTest, Version) {
    start();
    platform::text::Holder type, version;
    ASSERT_EQ(lib->_dfWersjaDrukarki(type.out(), version.out()), 0);
    // The type and version, joined by '/', must equal the emulator's own version text.
    EXPECT_EQ(std::string(type.view()) + "/" + std::string(version.view()),
              emu->command("version"));
    expectReceived(checked("#v"));
}

TEST_F(SodrinTest, VatRatesReadBack) {
    start();
    // Rates are set as percentages with two decimals.
    emu->command("rates set 23.00 8.00 5.00 0.00 22.50 101.00 100.00");
    double r[7] = {-5, -5, -5, -5, -5, -5, -5};
    ASSERT_EQ(lib->_dfPobierzStawkiPodatkowe(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6]), 0);
    // The rates are read back scaled by 100, so 23.00 gives 2300 and 22.50 gives 2250. The rates
    // above 100, 101.00 and 100.00, come back as 10100 and 10000.
    const double expected[7] = {2300, 800, 500, 0, 2250, 10100, 10000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r[i], expected[i]) << i;
    expectReceived(checked("23#s") + kEnq);
}

TEST_F(SodrinTest, TillInformation) {
    start();
    emu->command("unique set ABC12345678");
    platform::text::Holder unique, last;
    ASSERT_EQ(lib->_dfNumerUnikatowy(unique.out()), 0);
    EXPECT_EQ(unique.view(), "ABC12345678");
    ASSERT_EQ(lib->_dfNumerOstatniegoParagonu(last.out()), 0);
    // Before any receipt the number of the last receipt is "0".
    EXPECT_EQ(last.view(), "0");
    lib->_dfPobierzInformacjeKasowe(0);
    // Each query sends "23#s". The first two are followed by ENQ and the last one is not.
    expectReceived(checked("23#s") + kEnq + checked("23#s") + kEnq + checked("23#s"));
    const std::string log = uiLog();
    EXPECT_NE(log.find("Informacje pobrane z drukarki."), std::string::npos);
    EXPECT_NE(log.find("Numer : ABC12345678"), std::string::npos);
    EXPECT_NE(log.find("Stawki VAT : 23 , 8 , 5 , 0 , "), std::string::npos);
}

TEST_F(SodrinTest, LastReceiptNumberFollowsTheReceipts) {
    start();
    platform::IniDocument receipt;
    receipt.load("[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n");
    ASSERT_EQ(lib->_dfDrukujParagon(&receipt), 0);
    ASSERT_EQ(lib->_dfDrukujParagon(&receipt), 0);
    platform::text::Holder last;
    ASSERT_EQ(lib->_dfNumerOstatniegoParagonu(last.out()), 0);
    // After two printed receipts the number is "2".
    EXPECT_EQ(last.view(), "2");
}

TEST_F(SodrinTest, DailyReportsOfADaySummed) {
    start();
    emu->command("record add 10 2024-05-03 08:00:00 1 2 3 1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00");
    emu->command(
        "record add 10 2024-05-03 20:15:30 10 20 30 0.50 0.50 0.50 0.50 0.50 0.50 0.50 0.50");
    // This record falls on the next day, so it must not enter the sums for 2024-05-03.
    emu->command("record add 10 2024-05-04 08:00:00 100 100 100 9 9 9 9 9 9 9 9");
    TDailyTotals totals;
    // Filling with 0xEE shows which bytes the call writes and which it leaves alone.
    std::memset(&totals, 0xEE, sizeof totals);
    ASSERT_EQ(lib->_dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 3)), 0);
    // Found is 1 even though two reports match the day.
    EXPECT_EQ(totals.Found, 1);
    EXPECT_EQ(totals.RatePercent[0], 23.0);
    EXPECT_EQ(totals.RatePercent[2], 5.0);
    // Counters are summed: 1 + 10 = 11 and 3 + 30 = 33.
    EXPECT_EQ(totals.Counters[0], 11);
    EXPECT_EQ(totals.Counters[2], 33);
    // Totals are summed too: 1.00 + 0.50 = 1.5, and 8.00 + 0.50 = 8.5 for the last one.
    EXPECT_DOUBLE_EQ(totals.Totals[0], 1.5);
    EXPECT_DOUBLE_EQ(totals.Totals[7], 8.5);
    // The report time is that of the day's later record, 20:15:30.
    EXPECT_NEAR(totals.ReportTime, platform::encodeDateTime({2024, 5, 3, 20, 15, 30, 0}), 1e-6);
    EXPECT_EQ(totals.Padding1[0], 0xEE);  // the padding is the caller's
    EXPECT_EQ(totals.Padding2, int32_t(0xEEEEEEEE));
    // Rates are read first. Then comes the date query with year 24, month 5 and day 3, followed by
    // two "27#s" frames.
    expectReceived(checked("23#s") + kEnq + checked("25;24;5;3;0;0;0#s") + checked("27#s") +
                   checked("27#s"));
}

TEST_F(SodrinTest, ADayWithoutReports) {
    start();
    TDailyTotals totals{};
    ASSERT_EQ(lib->_dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 3)), 0);
    EXPECT_EQ(totals.Found, 0);
    EXPECT_EQ(totals.Totals[0], 0);
    // Even with no reports, the VAT rates are still filled in as percentages.
    EXPECT_EQ(totals.RatePercent[1], 8.0);
}

TEST_F(SodrinTest, DisplayDrawerAndBell) {
    start();
    platform::text::Holder text(cp("Dziękujemy, zapraszamy ponownie"));
    EXPECT_EQ(lib->_dfWyswietlNapisNaWyswietlaczu(text.get()), 0);
    EXPECT_EQ(lib->_dfWyswietlKwoteNaWyswietlaczu(1234.5), 0);
    EXPECT_EQ(lib->_dfOtworzSzuflade(0), 0);
    lib->_dfBell();
    // The text is cut to 20 characters and ę goes out as byte 0x91. 1234.5 is written as "1234.50"
    // after 13 spaces, making 20 characters. Each display or drawer frame is followed by ENQ,
    // while the bell is a bare 0x07.
    expectReceived("\x1BP5$dDzi\x91kujemy, zaprasza\r\x1B\\" + kEnq + "\x1BP5$d" +
                   std::string(13, ' ') + "1234.50\r\x1B\\" + kEnq + "\x1BP1$d\x1B\\" + kEnq +
                   "\x07");
    EXPECT_EQ(emu->command("drawer"), "1");
    // The bell is polled for, since no reply follows it on the wire.
    EXPECT_TRUE(emu->waitFor([&] { return emu->command("bells") == "1"; }));
}

TEST_F(SodrinTest, StatusBytesAndErrorTexts) {
    start();
    platform::text::Holder kind("ENQ"), lower("dle");
    lib->_dfBajtyStatusu(kind.get());
    // The kind "dle" is not accepted. It sends nothing and logs an invalid parameter, so the wire
    // shows only the one ENQ.
    lib->_dfBajtyStatusu(lower.get());
    expectReceived(kEnq);
    const std::string log = uiLog();
    EXPECT_NE(log.find("Status ENQ: "), std::string::npos);
    EXPECT_NE(log.find("Ostatni rozkaz: OK"), std::string::npos);
    EXPECT_NE(log.find("B\u0142\u0119dny parametr funkcji"), std::string::npos);

    platform::text::Holder description("old");
    lib->_dfOpisBledu(description.out(), 51);
    EXPECT_EQ(description.view(), cp("Kod błędu: 51.  Nieprawidłowa kwota"));
    // Code 0 gives its own text rather than the "Kod błędu" form.
    lib->_dfOpisBledu(description.out(), 0);
    EXPECT_EQ(description.view(), cp("0 : Brak błędów."));
}

}  // namespace
}  // namespace sodrintest
