// Printers that do not answer, answer badly, late, or go away.
#include "platform/ini_document.h"
#include "sodrin_fixture.h"

namespace sodrintest {
namespace {

// Faults wait the receive time-out: keep it short.
class SodrinFaultTest : public SodrinTest {
  protected:
    SodrinFaultTest() { setup.ini = "[POSNET THERMAL]\r\nNr portu=7\r\nTime out odbierania=1\r\n"; }
    int32_t print(const std::string& ini) {
        platform::IniDocument doc;
        doc.load(ini);
        return lib->_dfDrukujParagon(&doc);
    }
};

const char* kReceipt =
    "[NAGLOWEK]\nSUMA=3\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"
    "[2]\nTOWAR=B\nVAT_NR=1\nCENA=2\nILOSC=1\nWART=2\n";

TEST_F(SodrinFaultTest, ASilentPrinterTimesOut) {
    emu->fault("silent");
    EXPECT_EQ(lib->_dfInicjujPort(), 101);
    expectReceived(kDle);  // no error mode without an answer
}

TEST_F(SodrinFaultTest, AnOffLinePrinterIsNotReady) {
    emu->fault("offline");
    EXPECT_EQ(lib->_dfInicjujPort(), 101);
    expectReceived(kDle);
}

TEST_F(SodrinFaultTest, APrinterGoingOffLineDuringAReceipt) {
    start();
    emu->fault("after 3 offline");  // after 1#e, 0$h and the first item
    const int32_t result = print(kReceipt);
    EXPECT_NE(result, 0);
    EXPECT_NE(emu->received().find(checked("2$lB\r1.0000\rA/2.00/2.00/")), std::string::npos);
    EXPECT_TRUE(emu->waitForReceived(kCan + checked("0$e")));
}

TEST_F(SodrinFaultTest, ASilentPrinterDuringTheClosingFrameIsAFailure) {
    start();
    emu->fault("after 4 silent");  // the closing frame is the fourth
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"), 101);
}

TEST_F(SodrinFaultTest, ARepliesSplitIntoSingleBytes) {
    start();
    emu->fault("chunks 1 5");
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    ASSERT_EQ(lib->_dfPobierzDateICzas(&year, &month, &day, &hour, &minute), 0);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(minute, 30);
}

TEST_F(SodrinFaultTest, GarbageBeforeAReplyFrame) {
    start();
    emu->fault("garbage - 1");
    platform::text::Holder type, version;
    ASSERT_EQ(lib->_dfWersjaDrukarki(type.out(), version.out()), 0);
    EXPECT_EQ(std::string(type.view()) + "/" + std::string(version.view()),
              emu->command("version"));
}

TEST_F(SodrinFaultTest, AReplyNeverClosedTimesOutAndTheNextOneIsRead) {
    start();
    emu->fault("unclosed 1");
    int32_t year = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 101);
    EXPECT_EQ(year, -1);
    int32_t month = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, &month, nullptr), 0);
    EXPECT_EQ(month, 5);
}

TEST_F(SodrinFaultTest, AReplyClosedWrongIs23) {
    start();
    emu->fault("bad-close 1");
    platform::text::Holder type("t"), version("v");
    EXPECT_EQ(lib->_dfWersjaDrukarki(type.out(), version.out()), 23);
    EXPECT_EQ(type.view(), "t");
}

TEST_F(SodrinFaultTest, AnErrorNumberThatIsNotANumber) {
    start();
    emu->fault("refuse $l 18 0 1");
    emu->fault("bad-error-number 1");
    EXPECT_EQ(print(kReceipt), 107);
    EXPECT_TRUE(emu->waitForReceived(kCan + checked("0$e")));
}

TEST_F(SodrinFaultTest, TillInformationWithTooManyOrTooFewFields) {
    start();
    for (const char* fault : {"info-too-many", "info-too-few"}) {
        SCOPED_TRACE(fault);
        emu->fault(fault);
        double r[7] = {-5, -5, -5, -5, -5, -5, -5};
        EXPECT_EQ(lib->_dfPobierzStawkiPodatkowe(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6]),
                  107);
        EXPECT_EQ(r[0], -5);
        platform::text::Holder unique("kept");
        EXPECT_EQ(lib->_dfNumerUnikatowy(unique.out()), 107);
        EXPECT_EQ(unique.view(), "kept");
        emu->clearFaults();
    }
    EXPECT_NE(uiLog().find("B\u0142\u0105d odpowiedzi z drukarki"), std::string::npos);
}

TEST_F(SodrinFaultTest, AReplyAfterTheTimeOutIsNotTakenByTheNextCommand) {
    start();
    emu->fault("delay 1500");
    platform::text::Holder type, version;
    EXPECT_EQ(lib->_dfWersjaDrukarki(type.out(), version.out()), 101);
    emu->clearFaults();
    int32_t year = 0, month = 0, day = 0;
    ASSERT_EQ(lib->_dfPobierzDate(&year, &month, &day), 0);  // not the late version reply
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 3);
}

TEST_F(SodrinFaultTest, TheSerialDeviceVanishesMidReceipt) {
    start();
    emu->fault("after 3 hangup");
    EXPECT_NE(print(kReceipt), 0);
    int32_t year = 0;
    EXPECT_NE(lib->_dfPobierzDate(&year, nullptr, nullptr), 0);
    lib->_dfZamknijPort();
}

// The serial device vanishes (the printer hangs up) and a printer comes back
// under the same name (a stable link, as /dev/serial/by-id gives): the next
// call opens it again and is served there, and no command the first printer
// took is sent a second time.
class SodrinPortComesBackTest : public SodrinFaultTest {
  protected:
    std::unique_ptr<ledgix_test::Emulator> plugIn() {
        auto printer = std::make_unique<ledgix_test::Emulator>(ledgix_test::EmulatorOptions{
            .clock = "2024-05-03 14:30:00", .extraArgs = {"--link", link()}});
        setenv("LEDGIX_COM7", link().c_str(), 1);
        return printer;
    }
    // The first printer hangs up after taking one more frame.
    void hangUpAfterNextFrame(ledgix_test::Emulator& printer) { printer.fault("after 1 hangup"); }
    void waitUntilGone(ledgix_test::Emulator& printer) {
        ASSERT_TRUE(printer.waitFor([&] { return !std::filesystem::exists(link()); }));
    }
    std::string link() const { return (dir() / "printer").string(); }
};

TEST_F(SodrinPortComesBackTest, TheNextCallOpensItAgainAndSendsNothingTwice) {
    auto first = plugIn();
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    first->sync();
    first->clearWire();
    hangUpAfterNextFrame(*first);
    EXPECT_EQ(lib->_dfWplataDoKasy(12.5), 0);  // taken, then the device goes
    waitUntilGone(*first);
    EXPECT_EQ(first->received(), checked("0#i12.5/"));

    auto second = plugIn();
    int32_t year = 0, month = 0, day = 0;
    ASSERT_EQ(lib->_dfPobierzDate(&year, &month, &day), 0);
    EXPECT_EQ(day, 3);
    // Opened afresh: only the clock query, never the cash-in again.
    second->sync();
    EXPECT_EQ(shown(second->received()), shown(checked("#c")));
}

TEST_F(SodrinPortComesBackTest, AnAbsentDeviceIsAClosedPortUntilItReturns) {
    auto first = plugIn();
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    first->sync();
    hangUpAfterNextFrame(*first);
    EXPECT_EQ(lib->_dfWplataDoKasy(1), 0);
    waitUntilGone(*first);
    int32_t year = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 105);
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 105);

    auto second = plugIn();
    EXPECT_EQ(lib->_dfInicjujPort(), 0);  // _dfInicjujPort opens it again too
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 0);
    EXPECT_EQ(year, 24);
}

}  // namespace
}  // namespace sodrintest
