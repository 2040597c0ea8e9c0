// dfDrukujParagon with a fake driver: the date check and the document handed
// through.
#include "platform/date_time.h"
#include "tests/manager/fake_driver_fixture.h"

namespace ledgix_test {
namespace {

// Fixture around fake_full.so with a one-item document; the fake driver reads FAKE_DATE at load,
// so the printer reports 2003-04-05 with its year counted from 2000.
class ManagerReceiptTest : public FakeDriverTest {
  protected:
    void SetUp() override {
        FakeDriverTest::SetUp();
        receipt = dfUtworzDokument();
        dfWczytajDokument(receipt, "[1]\r\nTOWAR=Mleko\r\n");
        setenv("FAKE_DATE", "3,4,5", 1);  // the printer says 2003-04-05
        ASSERT_EQ(load(), 0);
        // fakeCalls empties the record by default, so the calls made while loading never show up
        // in a test's expected record.
        fakeCalls("fake_full.so");
    }
    void TearDown() override {
        dfZwolnijDokument(receipt);
        FakeDriverTest::TearDown();
    }
    DfDokument* receipt = nullptr;
};

TEST_F(ManagerReceiptTest, ReceiptOfThePrintersDayPrintsAtAnyHour) {
    platform::CivilDateTime late{2003, 4, 5, 23, 59, 0, 0};
    // The date check compares only the day, so 23:59 on the printer's day still prints; the date
    // query runs first and printing follows.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDateTime(late), 1), 0);
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfPobierzDate()\n_dfDrukujParagon(Mleko)\n");
}

TEST_F(ManagerReceiptTest, ReceiptOfAnotherDayIsRefusedWith116) {
    // Each date differs from 2003-04-05 in one field; the bare year 3 is refused too, so the
    // printer's 3 is not taken as a literal year.
    for (double date : {platform::encodeDate(2003, 4, 6), platform::encodeDate(2003, 5, 5),
                        platform::encodeDate(2004, 4, 5), platform::encodeDate(3, 4, 5)}) {
        SCOPED_TRACE(date);
        // When the date check refuses, 116 comes back and the date query is the only driver call.
        EXPECT_EQ(dfDrukujParagon(receipt, date, 1), 116);
        EXPECT_EQ(fakeCalls("fake_full.so"), "_dfPobierzDate()\n");
    }
}

TEST_F(ManagerReceiptTest, PrinterThatCannotTellItsDateGivesItsCode) {
    // The fake's date query now fails with 101; that code replaces 116, and nothing is printed.
    setenv("FAKE_DATE_RESULT", "101", 1);
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2003, 4, 5), 1), 101);
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfPobierzDate()\n");
}

TEST_F(ManagerReceiptTest, WithoutTheCheckOnlyTheLowByteOfTheFlagCounts) {
    // 0x100 has a low byte of 0, so the check is off: a 2020 date prints, and there is no date
    // query.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2020, 1, 1), 0x100), 0);
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfDrukujParagon(Mleko)\n");
}

TEST_F(ManagerReceiptTest, NoDocumentReachesTheDriverAsNone) {
    // With flag 0 the null document goes straight to the driver, and the driver's -400 is returned
    // unchanged.
    EXPECT_EQ(dfDrukujParagon(nullptr, 0, 0), -400);
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfDrukujParagon(null)\n");
}

}  // namespace
}  // namespace ledgix_test
