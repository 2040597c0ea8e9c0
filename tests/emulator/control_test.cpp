// The control channel's commands, on the printer core without any line.
#include "tools/emulator/control.h"

#include "tests/emulator/printer_test_support.h"
#include "tools/emulator/hex.h"

namespace emulator_test {
namespace {

class ControlTest : public PrinterFixture {
  protected:
    // Only the reply line of the control result is returned; the sync test calls executeControl
    // directly to read its afterIdle flag as well.
    std::string control(const std::string& line) {
        return emulator::executeControl(session, line).line;
    }
    // Records the bytes on the line in both directions. The test feeds it by hand through
    // received() and sent(), and the rx, tx and clear commands read and empty it.
    emulator::WireRecorder wire;
    // The session ties the control commands to the fixture's printer and to this recorder;
    // "device" answers with the path given here.
    emulator::Session session{printer, wire, "/dev/pts/99"};
};

TEST_F(ControlTest, AnswersOneLineOkOrErr) {
    EXPECT_EQ(control("ping"), "OK pong");
    EXPECT_EQ(control("device"), "OK /dev/pts/99");
    EXPECT_EQ(control("model"), "OK thermal");
    // A fresh fixture printer gives the same status bytes as ENQ and DLE would.
    EXPECT_EQ(control("status"), "OK enq=6D dle=74");
    EXPECT_EQ(control("nonsense").substr(0, 4), "ERR ");
    EXPECT_EQ(control("").substr(0, 4), "ERR ");
    EXPECT_EQ(control("help").substr(0, 3), "OK ");
}

TEST_F(ControlTest, FaultsOnAndOff) {
    // Unnamed refuse arguments show their defaults: skip 0 and count "every", after the code and
    // the error number.
    EXPECT_EQ(control("fault refuse $l 18"), "OK refuse=$l,18,0,every");
    EXPECT_EQ(control("fault offline"), "OK offline refuse=$l,18,0,every");
    // Off-line clears bit 2 of the DLE byte, so 0x74 becomes 0x70.
    EXPECT_EQ(control("status"), "OK enq=6D dle=70");
    // Clearing one fault by name leaves the others in place.
    EXPECT_EQ(control("fault clear offline"), "OK refuse=$l,18,0,every");
    EXPECT_EQ(control("fault clear"), "OK none");
    EXPECT_EQ(control("fault wobble").substr(0, 4), "ERR ");
    EXPECT_EQ(control("fault clear wobble").substr(0, 4), "ERR ");
    EXPECT_EQ(control("faults"), "OK none");
}

TEST_F(ControlTest, StateReadAndSet) {
    // With no clock set, the printer reads the fixture's fixed time.
    EXPECT_EQ(control("clock"), "OK 2024-05-03 14:30:15");
    EXPECT_EQ(control("clock set 2025-01-02 03:04:05"), "OK 2025-01-02 03:04:05");
    // The printer's own clock query reflects the set time, with a two-digit year and no zero
    // padding.
    EXPECT_EQ(replyBody(sendFrame("#c")), "1#C25;1;2;3;4;5;");
    // An impossible calendar date is refused rather than rolled over.
    EXPECT_EQ(control("clock set 2025-02-30 03:04:05").substr(0, 4), "ERR ");
    // "clock host" goes back to the fixture's clock, which has not moved.
    EXPECT_EQ(control("clock host"), "OK 2024-05-03 14:30:15");

    EXPECT_EQ(control("rates"), "OK 23.00 8.00 5.00 0.00 101.00 101.00 100.00");
    EXPECT_EQ(control("rates set 22 7 3 0 101 101 100"),
              "OK 22.00 7.00 3.00 0.00 101.00 101.00 100.00");
    // All seven rates must be given.
    EXPECT_EQ(control("rates set 22 7").substr(0, 4), "ERR ");

    EXPECT_EQ(control("error set 17"), "OK 17");
    EXPECT_EQ(lastError(), 17);
    EXPECT_EQ(control("cash set 12.5"), "OK 12.50");
    // Cash is kept in hundredths, so 12.5 is stored as 1250; a comma as the decimal mark is
    // refused.
    EXPECT_EQ(printer.state().cash, 1250);
    EXPECT_EQ(control("cash set 1,5").substr(0, 4), "ERR ");
    EXPECT_EQ(control("counters set receipt 41"),
              "OK receipt=41 daily=0 receipts-today=0 cancelled-today=0 ram-resets=0");
    EXPECT_EQ(control("fiscal 0"), "OK 0");
    EXPECT_EQ(control("unique set ABC99999999"), "OK ABC99999999");
    EXPECT_EQ(control("unique set A/B").substr(0, 4), "ERR ");
}

TEST_F(ControlTest, TransactionPaperAndWire) {
    EXPECT_EQ(control("transaction"), "OK none");
    openReceiptWithItem();
    EXPECT_EQ(control("transaction"), "OK open number=1 items=1 total=3.50 announced=0");
    // The paper comes back as hex after "OK "; substr(3) drops that prefix before decoding.
    const auto paper = emulator::fromHex(control("paper").substr(3));
    ASSERT_TRUE(paper);
    EXPECT_NE(paper->find("Chleb"), std::string::npos);
    EXPECT_EQ(control("paper clear"), "OK");
    EXPECT_EQ(control("paper"), "OK");
    EXPECT_TRUE(session.paperCleared);

    wire.received(std::string("\x05\x1bP", 3));
    wire.sent("m");
    EXPECT_EQ(control("rx"), "OK 051B50");
    EXPECT_EQ(control("tx"), "OK 6D");
    // Clearing rx leaves tx alone, while "wire clear" empties both directions.
    EXPECT_EQ(control("rx clear"), "OK");
    EXPECT_EQ(control("rx"), "OK");
    EXPECT_EQ(control("tx"), "OK 6D");
    EXPECT_EQ(control("wire clear"), "OK");
    EXPECT_EQ(control("tx"), "OK");
}

TEST_F(ControlTest, RecordsCanBeInjectedAndAreRead) {
    EXPECT_EQ(control("records"), "OK 0");
    // Each added record answers with the new record count. The counters and totals are given as
    // whole numbers and read back with two decimals.
    EXPECT_EQ(control("record add 10 2024-05-03 09:00:00 7 3 1 1 2 3 4 5 6 7 28"), "OK 1");
    EXPECT_EQ(control("record add 12 2024-05-03 10:00:00 0 0 0 0 0 0 0 0 0 0 0"), "OK 2");
    EXPECT_EQ(control("record 1"),
              "OK kind=10 at=2024-05-03T09:00:00 counters=7,3,1 "
              "totals=1.00,2.00,3.00,4.00,5.00,6.00,7.00,28.00");
    // The printer's record query returns the injected record through the protocol, with its totals
    // separated by slashes.
    EXPECT_EQ(replyBody(sendFrame("25;24;5;3;0;0;0#s")),
              "10#X24;5;3;9;0;0;7;3;1;1.00/2.00/3.00/4.00/5.00/6.00/7.00/28.00/");
    EXPECT_EQ(replyBody(sendFrame("27#s")).substr(0, 4), "12#X");
    // Only two records exist, so a third one is an error.
    EXPECT_EQ(control("record 3").substr(0, 4), "ERR ");
}

TEST_F(ControlTest, AccessoriesAndQuit) {
    // A raw frame for the display followed by one 0x07 byte. Afterwards the display text reads
    // back as UTF-8 and "bells" counts 1.
    send("\x1bP5$dCze\x9E\x8D\r\x1b\\\x07");
    EXPECT_EQ(control("display"), "OK Cze\xC5\x9B\xC4\x87");
    EXPECT_EQ(control("bells"), "OK 1");
    EXPECT_EQ(control("drawer"), "OK 0");
    EXPECT_EQ(control("cashier"), "OK none");
    EXPECT_EQ(control("sync"), "OK");
    EXPECT_TRUE(emulator::executeControl(session, "sync").afterIdle);
    EXPECT_EQ(control("hangup"), "OK");
    // Hangup only sets a request on the printer, and takeHangupRequest hands it over.
    EXPECT_TRUE(printer.takeHangupRequest());
    EXPECT_EQ(control("quit"), "OK bye");
    EXPECT_TRUE(session.quitRequested);
}

}  // namespace
}  // namespace emulator_test
