// Receipt transactions: start, item lines, the closing frame with payments
// and deposits, cancel after CAN.
#include "tests/emulator/printer_test_support.h"

namespace emulator_test {
namespace {

using ReceiptTest = PrinterFixture;

// The closing frame of a receipt without payment entries or deposits, as the
// Thermal driver sends it.
std::string plainClose(const std::string& total, const std::string& cash) {
    // Only the total and the cash tendered vary. For example, plainClose("4.50", "10.00") ends in
    // "4.50/0/0/10.00/0/".
    return "0;0;1;0;0;0;0;1;0;0;1;0$yKasa 1\rJan\rA\\12\r" + total + "/0/0/" + cash + "/0/";
}

TEST_F(ReceiptTest, ReceiptUpdatesCountersTotalsCashAndPaper) {
    // Cash is kept in hundredths, so 1000 is 10.00.
    printer.state().cash = 1000;
    ASSERT_EQ(run("0$h"), 0);
    EXPECT_TRUE(printer.state().transaction);
    // "Żółć" in Mazovia, and a fractional quantity.
    ASSERT_EQ(run("1$l\xA1\xA2\x92\x8D\r1.0000\rA/3.50/3.50/"), 0);
    // Quantity 0.25 at 4.00 gives 1.00 in slot B (totalizer 1), next to 3.50 in slot A (totalizer
    // 0), so the total is 4.50.
    ASSERT_EQ(run("2$lMleko\r0.2500\rB/4.00/1.00/"), 0);
    ASSERT_EQ(run(plainClose("4.50", "10.00")), 0);

    const auto& state = printer.state();
    EXPECT_FALSE(state.transaction);
    EXPECT_EQ(state.receiptCounter, 1);
    EXPECT_EQ(state.totalizers[0], 350);
    EXPECT_EQ(state.totalizers[1], 100);
    EXPECT_EQ(state.cash, 1000 + 450);  // 10.00 paid, 5.50 given back
    EXPECT_EQ(enq(), 0x6D);

    const std::string& paper = printer.paper().text();
    // The paper must show the converted item name, the fractional quantity line, the change and
    // the cashier taken from the closing frame.
    for (const char* expected :
         {"PARAGON FISKALNY nr 1", "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "Mleko", "0.25 x 4.00",
          "SUMA PLN", "4.50", "RESZTA", "5.50", "Kasjer: Jan", "A\\12"}) {
        EXPECT_NE(paper.find(expected), std::string::npos) << expected << "\n" << paper;
    }
}

TEST_F(ReceiptTest, ItemLinesAreChecked) {
    // Errors by field: name empty or over 40 characters 16, bad quantity 17, bad or unused slot
    // 18, price with a comma 19, value mismatch or missing value 20, no line number 3. 3 × 0.33 =
    // 0.99 is accepted against 1.00.
    const struct {
        const char* line;
        int error;
    } cases[] = {
        {"1$lChleb\r1.0000\rA/3.50/3.50/", 0},
        {"1$l\r1.0000\rA/3.50/3.50/", 16},
        {"1$l"
         "0123456789012345678901234567890123456789X"
         "\r1.0000\rA/1.00/1.00/",
         16},
        {"1$lChleb\r0\rA/3.50/3.50/", 17},
        {"1$lChleb\r1,0000\rA/3.50/3.50/", 17},
        {"1$lChleb\r1.00001\rA/3.50/3.50/", 17},
        {"1$lChleb\r1.0000\rH/3.50/3.50/", 18},
        {"1$lChleb\r1.0000\r?/3.50/3.50/", 18},
        {"1$lChleb\r1.0000\rE/3.50/3.50/", 18},  // slot E is not in use
        {"1$lChleb\r1.0000\rA/3,50/3.50/", 19},
        {"1$lChleb\r1.0000\rA/3.50/3.60/", 20},
        {"1$lChleb\r3.0000\rA/0.33/1.00/", 0},  // within a grosz
        {"1$lChleb\r1.0000\rA/3.50/", 20},
        {"$lChleb\r1.0000\rA/3.50/3.50/", 3},
    };
    ASSERT_EQ(run("0$h"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.error);
        EXPECT_TRUE(printer.state().transaction);  // a refused line leaves it open
    }
}

TEST_F(ReceiptTest, ReceiptFramesOutsideATransactionAreError21) {
    EXPECT_EQ(run("1$lChleb\r1.0000\rA/3.50/3.50/"), 21);
    EXPECT_EQ(run(plainClose("3.50", "3.50")), 21);
    EXPECT_EQ(run("0$e"), 21);
}

TEST_F(ReceiptTest, ClosingFrameIsChecked) {
    const struct {
        const char* name;
        std::string close;
        int error;
    } cases[] = {
        {"total differs from the items", plainClose("3.60", "3.60"), 27},
        {"total not a number", plainClose("3,50", "3.50"), 27},
        {"cash not a number", plainClose("3.50", "x"), 26},
        {"too few parameters", "0;0;1;0;0;0;0;1;0;0$yK\rJ\rN\r3.50/0/0/3.50/0/", 3},
        {"missing amount", "0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/", 3},
        {"station too long", "0;0;1;0;0;0;0;1;0;0;1;0$y123456789\rJ\rN\r3.50/0/0/3.50/0/", 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openReceiptWithItem();
        // openReceiptWithItem gives a receipt due 3.50, so only the altered field fails each case.
        EXPECT_EQ(run(c.close), c.error);
        EXPECT_TRUE(printer.state().transaction);
        // CAN then 0$e cancels the failed receipt, so the next case opens a fresh one.
        send(std::string(1, CAN) + frame("0$e"));
    }
}

TEST_F(ReceiptTest, ReceiptWithoutItemsIsNotClosed) {
    ASSERT_EQ(run("0$h"), 0);
    // A receipt with no item lines cannot be closed and stays open with 23.
    EXPECT_EQ(run(plainClose("0.00", "0.00")), 23);
}

TEST_F(ReceiptTest, PaymentsAndDepositsOnTheThermal) {
    openReceiptWithItem();
    // One card payment of 2.00, a tender of 10.00 in all, deposits K1 (P, 3
    // units at 0.50) and K2 (Z, 2 units at 0.50): due 3.50 + 1.50 - 1.00.
    const std::string close =
        "0;0;1;0;0;1;1;1;1;0;1;2$yK\rJ\rN\rKarta\r1\r3\r2\r2\r"
        "3.50/0/0/8.00/2.00/0/0.50/0.50/";
    // Due is 3.50 + 1.50 − 1.00 = 4.00, and the tender is 8.00 cash plus 2.00 card, which gives
    // 6.00 change.
    ASSERT_EQ(run(close), 0);
    const std::string& paper = printer.paper().text();
    for (const char* expected : {"KAUCJA POBRANA nr 1 x3", "1.50", "KAUCJA ZWROCONA nr 2 x2",
                                 "-1.00", "DO ZAPLATY", "4.00", "Karta (forma 2)", "RESZTA"}) {
        EXPECT_NE(paper.find(expected), std::string::npos) << expected << "\n" << paper;
    }
    EXPECT_NE(paper.find("6.00"), std::string::npos) << paper;  // 10.00 - 4.00 change
    // Only cash goes to the drawer: 8.00 tendered less 6.00 change adds 2.00.
    EXPECT_EQ(printer.state().cash, 800 - 600);
}

TEST_F(ReceiptTest, CancelAfterCan) {
    openReceiptWithItem();
    // The cancel gets no reply. It leaves totalizers untouched and counts the receipt as cancelled
    // today.
    EXPECT_EQ(send(std::string(1, CAN) + frame("0$e")), "");
    EXPECT_FALSE(printer.state().transaction);
    EXPECT_FALSE(printer.state().lastTransactionOk);
    EXPECT_EQ(printer.state().totalizers[0], 0);
    EXPECT_EQ(printer.state().cancelledToday, 1);
    EXPECT_NE(printer.paper().text().find("PARAGON ANULOWANY"), std::string::npos);
    // The next receipt gets the next number.
    ASSERT_EQ(run("0$h"), 0);
    // The cancelled receipt used number 1, so numbering continues from it.
    EXPECT_EQ(printer.state().transaction->number, 2);
}

TEST_F(ReceiptTest, TillCommandsWaitForTheReceiptToEnd) {
    openReceiptWithItem();
    for (const char* payload : {"0#r", "0#i5.00/", "0#d1.00/", "0#pJan\r1\r", "0$h",
                                "7$p23.00/8.00/5.00/0.00/101/101/100/"}) {
        SCOPED_TRACE(payload);
        EXPECT_EQ(run(payload), 29);
    }
    // Queries are still answered while a receipt is open.
    EXPECT_EQ(replyBody(sendFrame("#c")).substr(0, 3), "1#C");  // queries still work
}

using VivoReceiptTest = VivoFixture;

TEST_F(VivoReceiptTest, StartAnnouncesTheItemsAndClosingChecksTheCount) {
    // "2$h" announces two items, and a second start inside the receipt is refused with 1002.
    ASSERT_EQ(run("2$h"), 0);
    EXPECT_EQ(run("0$h"), 1002);
    ASSERT_EQ(run("1$lChleb\r1.0000\rA/3.50/3.50/"), 0);
    const std::string close = "0;0;1;1;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/0/";
    // Closing with one of two announced items is refused with 23, and the receipt stays open for
    // the second.
    EXPECT_EQ(run(close), 23);
    ASSERT_EQ(run("2$lMleko\r1.0000\rB/2.00/2.00/"), 0);
    EXPECT_EQ(run("0;0;1;1;0;0;0;1;0;1;1;0$yK\rJ\rN\r5.50/0/0/6.00/0.50/"), 0);
    // After the close, till commands are accepted again.
    EXPECT_EQ(run("0#i1.00/"), 0);
}

TEST_F(VivoReceiptTest, DepositAmountIsTheWholeEntry) {
    ASSERT_EQ(run("1$h"), 0);
    ASSERT_EQ(run("1$lChleb\r1.0000\rA/3.50/3.50/"), 0);
    ASSERT_EQ(run("0;0;1;1;0;1;0;1;0;0;1;0$yK\rJ\rN\r1\r3\r3.50/0/0/5.00/0/1.50/"), 0);
    EXPECT_NE(printer.paper().text().find("KAUCJA POBRANA nr 1 x3"), std::string::npos);
    // The deposit entry 1.50 covers all three units, so 3.50 + 1.50 = 5.00 equals the tender.
    EXPECT_EQ(printer.state().cash, 500);  // 3.50 + 1.50 due, no change
}

TEST_F(VivoReceiptTest, TillCommandsInAReceiptAre1031) {
    ASSERT_EQ(run("1$h"), 0);
    EXPECT_EQ(run("0#r"), 1031);
}

}  // namespace
}  // namespace emulator_test
