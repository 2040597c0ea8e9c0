// Queries (clock, version, till information, daily report records) and till
// commands (reports, cash, cashier, VAT rates, error mode, display, drawer).
#include <algorithm>

#include "tests/emulator/printer_test_support.h"

namespace emulator_test {
namespace {

using QueryTest = PrinterFixture;

TEST_F(QueryTest, ClockReplyCarriesTheDateAndTime) {
    // Year since 2000, month, day, hour, minute, second, each ended by ';'.
    EXPECT_EQ(replyBody(sendFrame("#c")), "1#C24;5;3;14;30;15;");
    printer.clock().set({2031, 12, 24, 8, 5, 0});
    EXPECT_EQ(replyBody(sendFrame("#c")), "1#C31;12;24;8;5;0;");
}

TEST_F(QueryTest, ClockCanBeSetByCommand) {
    EXPECT_EQ(run("25;1;2;3;4;5#c"), 0);
    EXPECT_EQ(replyBody(sendFrame("#c")), "1#C25;1;2;3;4;5;");
    // An impossible date such as 30 February is refused with error 7.
    EXPECT_EQ(run("25;2;30;3;4;5#c"), 7);
}

TEST_F(QueryTest, VersionReplyIsTypeSlashVersion) {
    const std::string body = replyBody(sendFrame("#v"));
    ASSERT_EQ(body.substr(0, 3), "1#R");
    // The model name lies between "1#R" and the first slash, and the version after the slash must
    // not be empty.
    const size_t slash = body.find('/');
    ASSERT_NE(slash, std::string::npos);
    EXPECT_EQ(body.substr(3, slash - 3), "POSNET THERMAL");
    EXPECT_FALSE(body.substr(slash + 1).empty());
}

TEST_F(QueryTest, ErrorNumberReplyIsDecimalFromTheFifthCharacter) {
    // An unknown command leaves error 4. The #n reply body is "1#N4", so "P1#N4" from its fifth
    // character gives "4".
    EXPECT_EQ(run("#z"), 4);
    const std::string payload = "P" + replyBody(sendFrame("0#n"));
    EXPECT_EQ(payload.substr(4), "4");
}

// Splits the till information body after its fourth character, at ';' and '/'.
std::vector<std::string> infoFields(const std::string& body) {
    // Skips the three characters "1#X" and makes each ';' or '/' end a field. The text after the
    // last separator is the final field, so n separators give n + 1 fields, empty ones included.
    std::vector<std::string> fields;
    std::string field;
    for (char c : body.substr(3)) {
        if (c == ';' || c == '/') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

TEST_F(QueryTest, TillInformationHasSevenRatesTotalsCashAndUniqueNumber) {
    // Cash is in hundredths: 12345 is 123.45, and the 3.50 receipt brings it to 126.95 in f[24].
    printer.state().cash = 12345;
    openReceiptWithItem();
    ASSERT_EQ(run("0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/0/"), 0);
    const std::string body = replyBody(sendFrame("23#s"));
    ASSERT_EQ(body.substr(0, 3), "1#X");
    // Sixteen '/' after the fourth character of the payload ('P' + body).
    EXPECT_EQ(std::count(body.begin() + 3, body.end(), '/'), 16);
    const std::vector<std::string> f = infoFields(body);
    // 26 fields means 25 separators: 16 slashes and 9 semicolons.
    ASSERT_EQ(f.size(), 26u);
    EXPECT_EQ(f[1], "1");   // fiscal
    EXPECT_EQ(f[3], "1");   // last transaction completed
    EXPECT_EQ(f[4], "1");   // two decimals
    EXPECT_EQ(f[6], "24");  // date
    EXPECT_EQ(f[7], "5");
    EXPECT_EQ(f[8], "3");
    // Fields 9 to 15 hold the seven rates with two decimals.
    EXPECT_EQ(f[9], "23.00");
    EXPECT_EQ(f[13], "101.00");
    EXPECT_EQ(f[15], "100.00");
    EXPECT_EQ(f[16], "1");  // receipt counter
    EXPECT_EQ(f[17], "3.50");
    EXPECT_EQ(f[24], "126.95");  // cash
    EXPECT_EQ(f[25], "EMT12345678");
}

TEST_F(QueryTest, DailyReportRecordsAreReadBackByDay) {
    openReceiptWithItem();
    ASSERT_EQ(run("0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/0/"), 0);
    // Two daily reports are made, at 14:30 with the receipt and at 20:30 with none, and the
    // totalizers end at zero.
    ASSERT_EQ(run("0#r"), 0);
    now.hour = 20;
    ASSERT_EQ(run("0#r"), 0);
    EXPECT_EQ(printer.state().totalizers[0], 0);

    // "25" with a date starts at that day's first report. Each "27" then returns the next record,
    // and "25#X" means none remain.
    EXPECT_EQ(replyBody(sendFrame("25;24;5;3;0;0;0#s")),
              "10#X24;5;3;14;30;15;1;1;0;3.50/0.00/0.00/0.00/0.00/0.00/0.00/3.50/");
    EXPECT_EQ(replyBody(sendFrame("27#s")),
              "10#X24;5;3;20;30;15;2;0;0;0.00/0.00/0.00/0.00/0.00/0.00/0.00/0.00/");
    EXPECT_EQ(replyBody(sendFrame("27#s")), "25#X");
    // Reading from a later time of day starts at the later report.
    EXPECT_EQ(replyBody(sendFrame("25;24;5;3;15;0;0#s")).substr(0, 18), "10#X24;5;3;20;30;1");
    // A day without reports answers "25#X" at once, and month 13 is refused with error 7.
    EXPECT_EQ(replyBody(sendFrame("25;24;5;4;0;0;0#s")), "25#X");
    EXPECT_EQ(run("25;24;13;4;0;0;0#s"), 7);
}

using VivoQueryTest = VivoFixture;

TEST_F(VivoQueryTest, DailyRecordsStartWithoutAReplyAndComeOneBy27) {
    ASSERT_EQ(run("0#r"), 0);
    // On the vivo model the starting query only positions the reading, and records come from 27
    // alone.
    EXPECT_EQ(run("25;24;5;3;0;0;0#s"), 0);  // no reply frame
    EXPECT_EQ(replyBody(sendFrame("27#s")).substr(0, 4), "10#X");
    EXPECT_EQ(replyBody(sendFrame("27#s")), "25#X");
}

TEST_F(VivoQueryTest, DrawerNeedsItsChecksumAndThereIsNoDisplay) {
    // Without a checksum the vivo model drops the drawer frame with no reply and sets error 2.
    EXPECT_EQ(send("\x1bP1$d\x1b\\"), "");
    EXPECT_EQ(lastError(), 2);
    EXPECT_EQ(run("1$d"), 0);
    EXPECT_EQ(printer.state().drawerOpenings, 1);
    // A display frame is refused with 1022 on this model.
    EXPECT_EQ(run("5$dHello\r"), 1022);
    EXPECT_EQ(replyBody(sendFrame("#v")).substr(0, 15), "1#ROPTIMUS VIVO");
}

using TillTest = PrinterFixture;

TEST_F(TillTest, CashInAndOut) {
    // Amounts are stored in hundredths, so 12.5 becomes 1250. A comma, a third decimal or an empty
    // amount is refused (26 in, 30 out) and leaves cash unchanged.
    const struct {
        const char* payload;
        int error;
        int64_t cash;
    } cases[] =
        {
            {"0#i12.5/", 0, 1250}, {"0#i12,5/", 26, 1250}, {"0#i0.001/", 26, 1250},
            {"0#i/", 26, 1250},    {"0#d2.50/", 0, 1000},  {"0#d2,5/", 30, 1000},
            {"0#d100/", 32, 0},  // more than the drawer holds: paid, drawer at zero
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(run(c.payload), c.error);
        EXPECT_EQ(printer.state().cash, c.cash);
    }
    // Each accepted cash-in and cash-out prints its own document.
    EXPECT_NE(printer.paper().text().find("WPLATA DO KASY"), std::string::npos);
    EXPECT_NE(printer.paper().text().find("WYPLATA Z KASY"), std::string::npos);
}

TEST_F(TillTest, CashierLoginAndLogout) {
    // Trailing spaces are dropped, both from the padded name and from the till "1       ".
    const std::string name = "Jan Kowalski" + std::string(20, ' ');
    EXPECT_EQ(run("0#p" + name + "\r1       \r"), 0);
    EXPECT_EQ(printer.state().cashier, "Jan Kowalski");
    EXPECT_EQ(printer.state().till, "1");
    EXPECT_EQ(run("0#q" + name + "\r1       \r"), 0);
    EXPECT_EQ(printer.state().cashier, "");
    // An all-space name, a 33-character name or a 9-character till is refused with 25.
    EXPECT_EQ(run("0#p" + std::string(32, ' ') + "\r1\r"), 25);
    EXPECT_EQ(run("0#p" + std::string(33, 'x') + "\r1\r"), 25);
    EXPECT_EQ(run("0#pJan\r123456789\r"), 25);
    EXPECT_NE(printer.paper().text().find("Kasjer: Jan Kowalski"), std::string::npos);
}

TEST_F(TillTest, VatRates) {
    // Rates are stored in hundredths: 22.00 is 2200 and 101 is 10100. Seven rates are required:
    // six, or eight under "8$p", give 11, while a comma or 150 gives 34.
    EXPECT_EQ(run("7$p22.00/7.00/3.00/0.00/101/101/100/"), 0);
    EXPECT_EQ(printer.state().rates[0], 2200);
    EXPECT_EQ(printer.state().rates[4], 10100);
    EXPECT_EQ(run("7$p22,00/7.00/3.00/0.00/101/101/100/"), 34);
    EXPECT_EQ(run("7$p22.00/7.00/3.00/0.00/101/101/"), 11);
    EXPECT_EQ(run("8$p1/2/3/4/5/6/7/8/"), 11);
    EXPECT_EQ(run("7$p22.00/7.00/3.00/0.00/150/101/100/"), 34);
    // Rates change only after a daily report has cleared the totalizers.
    openReceiptWithItem();
    ASSERT_EQ(run("0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/0/"), 0);
    // Once a receipt has added to the totalizers, a rate change is refused with 8.
    EXPECT_EQ(run("7$p23.00/8.00/5.00/0.00/101/101/100/"), 8);
    ASSERT_EQ(run("0#r"), 0);
    EXPECT_EQ(run("7$p23.00/8.00/5.00/0.00/101/101/100/"), 0);
    EXPECT_EQ(printer.state().rates[0], 2300);
}

TEST_F(TillTest, PeriodicReports) {
    ASSERT_EQ(run("0#r"), 0);
    EXPECT_EQ(run("24;5;1;24;5;31;0#o"), 0);
    EXPECT_NE(printer.paper().text().find("RAPORT OKRESOWY PELNY"), std::string::npos);
    EXPECT_NE(printer.paper().text().find("Raport dobowy nr 1 2024-05-03"), std::string::npos);
    // Two-digit years are printed as 19xx, so year 99 gives 1999.
    EXPECT_EQ(run("99;1;1;99;12;31;1#o"), 0);  // 1999
    EXPECT_NE(printer.paper().text().find("1999-01-01 - 1999-12-31"), std::string::npos);
    // An end before the start, or 30 February, is refused with 7.
    EXPECT_EQ(run("24;5;31;24;5;1;0#o"), 7);
    EXPECT_EQ(run("24;2;30;24;3;1;0#o"), 7);
    // With two numbers, ascending 1/5 passes, while descending or starting at zero gives 4.
    EXPECT_EQ(run("16#o1/5/"), 0);
    EXPECT_EQ(run("16#o5/1/"), 4);
    EXPECT_EQ(run("16#o0/1/"), 4);
    // Too few parameters give 3.
    EXPECT_EQ(run("1;2#o"), 3);
}

TEST_F(TillTest, DailyReportPrintsAndResets) {
    openReceiptWithItem();
    ASSERT_EQ(run("0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/0/"), 0);
    ASSERT_EQ(run("0#r"), 0);
    EXPECT_NE(printer.paper().text().find("RAPORT DOBOWY FISKALNY nr 1"), std::string::npos);
    // The report stores one record whose counters[1] holds the one receipt, and the day's receipt
    // count returns to zero.
    EXPECT_EQ(printer.state().records.size(), 1u);
    EXPECT_EQ(printer.state().records[0].counters[1], 1);
    EXPECT_EQ(printer.state().receiptsToday, 0);
}

TEST_F(TillTest, DisplayDrawerBellAndErrorMode) {
    // The Thermal reads its display and drawer frames without a checksum.
    EXPECT_EQ(send("\x1bP5$dZa\xA7\x2E\xA2\x92\x8D                \r\x1b\\"), "");
    EXPECT_TRUE(commandOk());
    EXPECT_EQ(printer.state().display, "Za\xA7.\xA2\x92\x8D                ");
    EXPECT_EQ(send("\x1bP1$d\x1b\\"), "");
    EXPECT_TRUE(commandOk());
    EXPECT_EQ(printer.state().drawerOpenings, 1);
    EXPECT_EQ(run("1$d"), 4);  // with a checksum the Thermal does not know it
    // Each BEL byte (0x07) counts once and gets no reply.
    EXPECT_EQ(send("\x07\x07"), "");
    EXPECT_EQ(printer.state().bells, 2);
    EXPECT_EQ(run("7#e"), 0);
    EXPECT_EQ(printer.state().errorMode, 7);
}

}  // namespace
}  // namespace emulator_test
