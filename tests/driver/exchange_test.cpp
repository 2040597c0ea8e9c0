// The exchange against a scripted printer: replies handed over whole, time-outs,
// late replies, and failures that must never read as success.
#include <gtest/gtest.h>

#include <chrono>

#include "driver/frame_codec.h"
#include "driver/printer.h"
#include "driver/ui_notifier.h"
#include "driver_test_support.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/date_time.h"
#include "scripted_printer.h"

using namespace driver;
using namespace std::chrono_literals;
using drvtest::Chunk;

namespace {

// ENQ and DLE are each sent as a single byte and answered by a single status byte.
const std::string kEnq(1, ctrl::ENQ);
const std::string kDle(1, ctrl::DLE);
// A reply has the same ESC P ... ESC '\' wrapping as a command frame, but no checksum is added
// here.
std::string replyFrame(const std::string& body) {
    return "\x1BP" + body + "\x1B\\";
}

// The Printer's transport factory makes ScriptedTransports that share one Script, so a test can
// change the replies or make writes fail after the printer has been built.
class DrvExchangeTest : public ::testing::Test {
  protected:
    // The late-reply tests depend on this receive time-out: a reply delayed 500 ms must arrive
    // within it, and one delayed 1300 ms must arrive after it.
    DrvExchangeTest() {
        driver.Settings().ReceiveTimeout = 1;
        driver.Settings().ErrorMode = 1;
    }
    // Construction does not open the port; tests that never call open() exercise the closed-port
    // path, which gives 105.
    void open() { driver.OpenPort(); }
    // The reply function is replaced under the script's mutex, the same lock written() takes.
    void respond(std::function<std::vector<Chunk>(const std::string&)> f) {
        std::lock_guard<std::mutex> lock(script->mutex);
        script->respond = std::move(f);
    }
    // Returns every byte written to the port so far, in order, read under the script's mutex.
    std::string written() {
        std::lock_guard<std::mutex> lock(script->mutex);
        return script->written;
    }

    // Members are initialised in declaration order, so the console UI and its log are set up
    // before the printer below is built.
    drvtest::UiCapture ui;
    std::shared_ptr<drvtest::Script> script = std::make_shared<drvtest::Script>();
    std::string directory;
    UiNotifier notifier;
    // The factory captures its own shared_ptr copy of the script, so each transport it makes keeps
    // the script alive.
    Printer printer{sodrin::thermalProfile(), directory,
                    [s = script] { return std::make_unique<drvtest::ScriptedTransport>(s); },
                    notifier};
    // Most tests use the session; Queries(), Receipt() and Till() reach other parts of the same
    // printer and its port.
    PrinterSession& driver = printer.Session();
};

TEST_F(DrvExchangeTest, StatusBytesAreDecoded) {
    respond([](const std::string& c) {
        if (c == kEnq) return std::vector<Chunk>{{0ms, "\x64"}};
        if (c == kDle) return std::vector<Chunk>{{0ms, "\x76"}};
        return std::vector<Chunk>{};
    });
    open();
    EnqStatus enq;
    ASSERT_EQ(driver.QueryEnq(enq), 0);
    EXPECT_TRUE(enq.commandOk);
    EXPECT_FALSE(enq.inTransaction);
    // 0x76 means paper out, so CheckPaper gives 102, while CheckReady on the same byte gives 0
    // because the printer is online; one ENQ and two DLEs reach the port.
    EXPECT_EQ(driver.CheckPaper(), 102);
    EXPECT_EQ(driver.CheckReady(), 0);
    EXPECT_EQ(written(), kEnq + kDle + kDle);
}

TEST_F(DrvExchangeTest, AFrameSplitAcrossManyChunksIsTakenWhenComplete) {
    // Chunk i holds the reply's i-th byte, delayed i ms, so the frame is complete only when its
    // closing ESC '\' arrives.
    const std::string reply = replyFrame("1#C24;5;3;14;30;12;");
    respond([&](const std::string&) {
        std::vector<Chunk> chunks;
        for (size_t i = 0; i < reply.size(); ++i)
            chunks.push_back({std::chrono::milliseconds(i), reply.substr(i, 1)});
        return chunks;
    });
    open();
    int32_t y = -1, m = -1, d = -1, h = -1, mi = -1;
    ASSERT_EQ(printer.Queries().ReadDateTime(y, m, d, h, mi), 0);
    // The fields "24;5;3;14;30" come back as the year 24 and, in the fifth place, the minute 30.
    EXPECT_EQ(y, 24);
    EXPECT_EQ(mi, 30);
}

TEST_F(DrvExchangeTest, GarbageBeforeTheFrameIsPassedOver) {
    respond([](const std::string&) {
        // The two stray bytes come before the frame's ESC P, and the version is still read from
        // the frame that follows them.
        return std::vector<Chunk>{{0ms, "\xA5\x5A"}, {5ms, replyFrame("1#RTHERMAL/1.02")}};
    });
    open();
    std::string type, version;
    ASSERT_EQ(printer.Queries().ReadVersion(type, version), 0);
    EXPECT_EQ(type, "THERMAL");
    EXPECT_EQ(version, "1.02");
}

TEST_F(DrvExchangeTest, ALateFrameIsNeverTakenAsTheNextReply) {
    respond([](const std::string& c) {
        if (c == kEnq) return std::vector<Chunk>{{500ms, "\x64"}};
        // ReadVersion gives up with 101 before the frame arrives, and the frame then lands while
        // the next exchange is running.
        return std::vector<Chunk>{{1300ms, replyFrame("1#RTHERMAL/1.02")}};  // after the time-out
    });
    open();
    std::string type, version;
    EXPECT_EQ(printer.Queries().ReadVersion(type, version), 101);
    EnqStatus enq;
    ASSERT_EQ(driver.QueryEnq(enq), 0);
    EXPECT_TRUE(enq.commandOk);  // 0x64, not the ESC of the late frame
}

TEST_F(DrvExchangeTest, ALateStatusByteIsNeverTakenAsTheNextReply) {
    respond([](const std::string& c) {
        // CheckReady times out with 101, and the 0x71 that arrives late must not be judged as the
        // reply to the ENQ that follows.
        if (c == kDle) return std::vector<Chunk>{{1300ms, "\x71"}};  // off-line, after the time-out
        return std::vector<Chunk>{{500ms, "\x64"}};
    });
    open();
    EXPECT_EQ(driver.CheckReady(), 101);
    EXPECT_EQ(driver.CommandResult(), 0);  // judged by its own reply 0x64
}

TEST_F(DrvExchangeTest, NoTimeAtAllFailsAtOnceButTheCommandIsWritten) {
    // A zero time-out still writes the ENQ, then fails at once with the time-out code 101 and
    // records it as the last error.
    driver.Settings().ReceiveTimeout = 0;
    respond([](const std::string&) { return std::vector<Chunk>{{0ms, "\x64"}}; });
    open();
    EnqStatus enq;
    EXPECT_EQ(driver.QueryEnq(enq), 101);
    EXPECT_EQ(driver.LastError(), 101);
    EXPECT_EQ(written(), kEnq);
}

TEST_F(DrvExchangeTest, AFailedEnqAfterTheClosingFrameIsNotHiddenByTheDleThatFollows) {
    // CheckReceiptEnd sends DLE, ENQ and DLE in turn; the ENQ gets no answer, so the result is 101
    // even though the last DLE reads as fine.
    respond([](const std::string& c) {
        if (c == kDle) return std::vector<Chunk>{{0ms, "\x74"}};
        return std::vector<Chunk>{};  // ENQ is never answered
    });
    open();
    EXPECT_EQ(printer.Receipt().CheckReceiptEnd(), 101);
    EXPECT_EQ(written(), kDle + kEnq + kDle);
}

TEST_F(DrvExchangeTest, PaperOutWhileTheReceiptEnds) {
    respond([](const std::string& c) {
        // 0x76 reports paper out, so ending the receipt gives 102 even though every request was
        // answered.
        if (c == kDle) return std::vector<Chunk>{{0ms, "\x76"}};
        return std::vector<Chunk>{{0ms, "\x64"}};
    });
    open();
    EXPECT_EQ(printer.Receipt().CheckReceiptEnd(), 102);
}

TEST_F(DrvExchangeTest, ARefusedCommandReportsThePrintersErrorNumber) {
    std::string errorNumber = "18";
    respond([&](const std::string& c) {
        // An ENQ reply of 0x60 says the last command was not done, so CommandResult asks for the
        // error with the frame "0#n" and returns the number the printer sends back.
        if (c == kEnq) return std::vector<Chunk>{{0ms, "\x60"}};  // last command not done
        return std::vector<Chunk>{{0ms, replyFrame("1#N" + errorNumber)}};
    });
    open();
    EXPECT_EQ(driver.CommandResult(), 18);
    EXPECT_EQ(written(), kEnq + buildFrame("0#n"));
    errorNumber = "0";  // the printer contradicts itself: still a failure
    EXPECT_EQ(driver.CommandResult(), 104);
    // A number that cannot be read gives 107, and ReadLastError gives the same code.
    errorNumber = "x1";
    EXPECT_EQ(driver.CommandResult(), 107);
    EXPECT_EQ(driver.ReadLastError(), 107);
}

TEST_F(DrvExchangeTest, AReplyNotClosedProperlyIs23) {
    // The ESC Z inside the reply comes before the closing ESC '\', so the frame is not properly
    // closed and is reported as 23.
    respond([](const std::string&) { return std::vector<Chunk>{{0ms, "\x1BP1#N5\x1BZ\x1B\\"}}; });
    open();
    EXPECT_EQ(driver.ReadLastError(), 23);
    EXPECT_EQ(driver.LastError(), 23);
}

TEST_F(DrvExchangeTest, APortThatTakesNothingIs30AndSaysSo) {
    open();
    // Writes fail only after open() has succeeded, so only the sending path fails; Exchange,
    // CommandResult and SendCommand all give 30, and a message is shown.
    script->failWrites = true;
    std::string reply;
    EXPECT_EQ(driver.Exchange(kEnq, reply), 30);
    EXPECT_EQ(driver.LastError(), 30);
    EXPECT_EQ(driver.CommandResult(), 30);
    EXPECT_NE(ui.all().find("B\u0142ad wys\u0142ania polecenia do drukarki!"), std::string::npos);
    EXPECT_EQ(driver.SendCommand(buildFrame("0#r")), 30);
}

TEST_F(DrvExchangeTest, AClosedPortIs105WithoutAMessage) {
    // The port is never opened: each call gives 105, InTransaction is false, and nothing is
    // written to the UI log.
    std::string reply;
    EXPECT_EQ(driver.Exchange(kEnq, reply), 105);
    EXPECT_EQ(driver.LastError(), 105);
    EXPECT_EQ(driver.CommandResult(), 105);
    EXPECT_EQ(driver.CheckPaper(), 105);
    EXPECT_FALSE(driver.InTransaction());
    EXPECT_EQ(ui.all(), "");
}

TEST_F(DrvExchangeTest, SuppressedSendingWritesNothing) {
    open();
    // With sending suppressed, Send reports success and leaves no error, though no byte reaches
    // the port.
    driver.SetSendSuppressed(1);
    EXPECT_EQ(driver.Send(buildFrame("0#r")), 0);
    EXPECT_EQ(driver.ReadLastError(), 0);
    EXPECT_EQ(written(), "");
}

}  // namespace

namespace {

// The periodic reports, which only the report dialog starts.
class DrvPeriodicReportTest : public DrvExchangeTest {
  protected:
    // DLE gets the given byte and ENQ gets 0x64, while any frame gets no reply at all.
    void answer(char dle) {
        respond([dle](const std::string& c) {
            if (c == kDle) return std::vector<Chunk>{{0ms, std::string(1, dle)}};
            if (c == kEnq) return std::vector<Chunk>{{0ms, "\x64"}};
            return std::vector<Chunk>{};
        });
    }
};

TEST_F(DrvPeriodicReportTest, ByDatesAndByNumbers) {
    answer('\x74');
    open();
    // Dates go out as two-digit years: 2005-03-01 to 2005-03-31 with flag 0 becomes
    // "5;3;1;5;3;31;0#o"; each report is preceded by a DLE, the frame "1#e" and an ENQ.
    EXPECT_EQ(printer.Till().PeriodicReportByDates(platform::encodeDate(2005, 3, 1),
                                                   platform::encodeDate(2005, 3, 31), 0),
              0);
    // The numbers 5 to 10 with 16 go out as "16#o5/10/", with the 16 in front and the range after
    // the command letter.
    EXPECT_EQ(printer.Till().PeriodicReportByNumbers(5, 10, 16), 0);
    const std::string prelude = kDle + buildFrame("1#e") + kEnq;
    EXPECT_EQ(written(),
              prelude + buildFrame("5;3;1;5;3;31;0#o") + prelude + buildFrame("16#o5/10/"));
}

TEST_F(DrvPeriodicReportTest, APrinterNotReadyGetsNoReport) {
    // DLE is answered with 0x70 (off-line), so only the DLE is written, the report is refused with
    // 101, and the time-out message is shown.
    answer('\x70');  // off-line
    open();
    EXPECT_EQ(printer.Till().PeriodicReportByNumbers(5, 10, 16), 101);
    EXPECT_EQ(written(), kDle);
    EXPECT_NE(ui.all().find("Kod b\u0142\u0119du: 101.  TIMEOUT"), std::string::npos);
}

TEST_F(DrvPeriodicReportTest, AClosedPortIsSaidSo) {
    // Unlike Exchange on a closed port, the report gives 105 and also shows a message in the UI
    // log.
    EXPECT_EQ(printer.Till().PeriodicReportByDates(0, 0, 0), 105);
    EXPECT_NE(ui.all().find("Port jest zamkni\u0119ty"), std::string::npos);
}

}  // namespace
