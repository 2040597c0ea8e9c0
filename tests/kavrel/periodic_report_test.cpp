// The periodic reports of the Optimus VIVO driver (started only from the
// report dialog): after the "#o" frame the driver waits for the printer's
// answer behind the wait window with twenty times the receive time-out.
#include <gtest/gtest.h>

#include "driver/frame_codec.h"
#include "driver/printer.h"
#include "driver/ui_notifier.h"
#include "drivers/kavrel/vivo_profile.h"
#include "platform/date_time.h"
#include "tests/driver/driver_test_support.h"
#include "tests/driver/scripted_printer.h"
#include "tests/kavrel/kavrel_fixture.h"

namespace kavreltest {
namespace {

using namespace std::chrono_literals;

// The UI log fragment written when the wait window opens for a periodic report.
const std::string kWaitShown =
    "\"wait\": \"show\", \"text\": \"Prosz\u0119 czeka\u0107.\\rTrwa wydruk raportu na drukarce "
    "fiskalnej\"";
const std::string kWaitHidden = "\"wait\": \"hide\"";

// The driver object on the emulator's port, as the report dialog uses it.
class KavrelPeriodicReportTest : public ::testing::Test {
  protected:
    // Each test runs with the driver on emulator port 7, a 1 s receive and 4 s send time-out, and
    // the port already open.
    KavrelPeriodicReportTest() {
        emu.exportAsPort(7);
        driver.Settings().PortNumber = 7;
        driver.Settings().ReceiveTimeout = 1;
        driver.Settings().SendTimeout = 4;
        driver.Settings().ErrorMode = 1;
        driver.OpenPort();
    }
    // Waits until as many bytes as expected have arrived, then compares the whole wire.
    void expectReceived(const std::string& expected) {
        emu.waitFor([&] { return emu.received().size() >= expected.size(); });
        EXPECT_EQ(shown(emu.received()), shown(expected));
    }
    // The longer time-outs apply only during the wait. Afterwards the fixture's 1 and 4 must be
    // back.
    void expectTimeoutsRestored() {
        EXPECT_EQ(driver.Settings().ReceiveTimeout, 1);
        EXPECT_EQ(driver.Settings().SendTimeout, 4);
    }

    drvtest::UiCapture ui;
    ledgix_test::Emulator emu{{.model = "vivo"}};
    std::string directory;
    driver::UiNotifier notifier;
    // The real serial transport on the VIVO profile. The printer must be declared before driver,
    // which refers to its session.
    driver::Printer printer{kavrel::vivoProfile(), directory, driver::makeSerialTransport,
                            notifier};
    driver::PrinterSession& driver = printer.Session();
    // What OpenPort already put on the wire before any report frame.
    const std::string prelude = kDle + checked("1#e") + kEnq;
};

TEST_F(KavrelPeriodicReportTest, AnAnswerLaterThanTheReceiveTimeOutIsAwaited) {
    // The report still succeeds because its wait uses twenty times the 1 s receive time-out.
    emu.fault("after 2 delay 1500");  // from the ENQ after "#o": later than 1 s
    EXPECT_EQ(printer.Till().PeriodicReportByDates(platform::encodeDate(2005, 3, 1),
                                                   platform::encodeDate(2005, 3, 31), 0),
              0);
    // The dates go as year 5, month 3, day 1 to year 5, month 3, day 31. The last argument follows
    // them as the final 0.
    expectReceived(prelude + checked("5;3;1;5;3;31;0#o") + kEnq);
    expectTimeoutsRestored();
    const std::string log = ui.all();
    const size_t shownAt = log.find(kWaitShown);
    ASSERT_NE(shownAt, std::string::npos) << log;
    // The hide is searched from the show onward, so it must come after it.
    EXPECT_NE(log.find(kWaitHidden, shownAt), std::string::npos);
}

TEST_F(KavrelPeriodicReportTest, ARefusedReportIsShownAndReturned) {
    emu.fault("refuse #o 1024");
    EXPECT_EQ(printer.Till().PeriodicReportByNumbers(10, 5, 16), 1024);
    // Arguments (10, 5, 16) go as "16#o10/5/", the last argument first. After the refusal the
    // driver sends "0#n".
    expectReceived(prelude + checked("16#o10/5/") + kEnq + checked("0#n"));
    expectTimeoutsRestored();
    const std::string log = ui.all();
    const size_t hiddenAt = log.find(kWaitHidden);
    ASSERT_NE(hiddenAt, std::string::npos);
    // The window is gone before the message comes.
    EXPECT_NE(log.find("Kod b\u0142\u0119du: 1024.  Nieprawid\u0142owy zakres raportu", hiddenAt),
              std::string::npos)
        << log;
}

// The time-outs in force while the report is awaited, seen by the printer.
class KavrelReportTimeoutsTest : public ::testing::Test {
  protected:
    drvtest::UiCapture ui;
    // The transport factory copies the shared pointer, so each transport it creates keeps the same
    // script alive.
    std::shared_ptr<drvtest::Script> script = std::make_shared<drvtest::Script>();
    std::string directory;
    driver::UiNotifier notifier;
    driver::Printer printer{
        kavrel::vivoProfile(), directory,
        [s = script] { return std::make_unique<drvtest::ScriptedTransport>(s); }, notifier};
    driver::PrinterSession& driver = printer.Session();
};

// The send time-out during the wait is twenty times the raised receive time-out (20 gives 400, 60
// gives 1200), whatever the send value was. 200000000 × 20 would exceed int32, so both are clamped
// to INT32_MAX.
TEST_F(KavrelReportTimeoutsTest, TwentyTimesTheReceiveTimeOutAndItsTwentyFoldForSending) {
    struct Case {
        int32_t receive, send;
        int32_t receiveDuring, sendDuring;
    } cases[] = {
        {1, 4, 20, 400},
        {3, 9, 60, 1200},
        // Held within range rather than overflowing.
        {200000000, 4, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receive);
        // Only ENQs after a frame containing "#o" record settings, so OpenPort's own ENQ is
        // ignored.
        bool reportSent = false;
        int32_t seenReceive = 0, seenSend = 0;
        {
            // The script is changed under its mutex, and the written bytes are cleared for each
            // case.
            std::lock_guard<std::mutex> lock(script->mutex);
            script->written.clear();
            script->respond = [&](const std::string& command) {
                if (command.find("#o") != std::string::npos) reportSent = true;
                // DLE and ENQ each get a fixed one-byte answer. Every other command gets no reply.
                if (command == kDle) return std::vector<drvtest::Chunk>{{0ms, "\x74"}};
                if (command == kEnq) {
                    if (reportSent) {
                        // Written on the caller's thread, inside the wait.
                        seenReceive = driver.Settings().ReceiveTimeout;
                        seenSend = driver.Settings().SendTimeout;
                    }
                    return std::vector<drvtest::Chunk>{{0ms, "\x6D"}};
                }
                return std::vector<drvtest::Chunk>{};
            };
        }
        driver.Settings().ReceiveTimeout = c.receive;
        driver.Settings().SendTimeout = c.send;
        driver.OpenPort();
        EXPECT_EQ(printer.Till().PeriodicReportByNumbers(1, 2, 0), 0);
        EXPECT_EQ(seenReceive, c.receiveDuring);
        EXPECT_EQ(seenSend, c.sendDuring);
        // Back to the values set just before the report.
        EXPECT_EQ(driver.Settings().ReceiveTimeout, c.receive);
        EXPECT_EQ(driver.Settings().SendTimeout, c.send);
        // Closed so the next case's OpenPort starts a fresh transport.
        driver.ClosePort();
    }
}

TEST_F(KavrelReportTimeoutsTest, AReportFrameThePortDidNotTakeIsSaidSoWithoutWaiting) {
    script->respond = [this](const std::string& command) {
        if (command == kDle) return std::vector<drvtest::Chunk>{{0ms, "\x74"}};
        // OpenPort's ENQ turns on write failures, so the report frame cannot be written.
        if (command == kEnq) script->failWrites = true;  // from the report frame on
        return std::vector<drvtest::Chunk>{{0ms, "\x6D"}};
    };
    driver.Settings().ReceiveTimeout = 1;
    driver.OpenPort();
    // The write failure gives 30 and its message. The wait window never opens, and the receive
    // time-out was never raised.
    EXPECT_EQ(printer.Till().PeriodicReportByNumbers(1, 2, 0), 30);
    const std::string log = ui.all();
    EXPECT_NE(log.find("B\u0142ad wys\u0142ania polecenia do drukarki!"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"wait\""), std::string::npos);
    EXPECT_EQ(driver.Settings().ReceiveTimeout, 1);
}

}  // namespace
}  // namespace kavreltest
