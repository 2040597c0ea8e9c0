// Each injected fault changes what the printer answers as described.
#include <algorithm>

#include "tests/emulator/printer_test_support.h"

namespace emulator_test {
namespace {

using FaultTest = PrinterFixture;

TEST_F(FaultTest, SilentAnswersNothingAndExecutesNothing) {
    // An empty string from applyFault means the fault was accepted; any other text is the refusal.
    ASSERT_EQ(printer.applyFault({"silent"}), "");
    // Neither status queries nor frames get a reply, and the 7#e frame is not executed, so
    // errorMode stays 0.
    EXPECT_EQ(send(std::string(1, ENQ) + DLE + frame("#c") + frame("7#e")), "");
    EXPECT_EQ(printer.state().errorMode, 0);
    printer.clearFault("silent");
    EXPECT_EQ(enq(), 0x6D);
}

TEST_F(FaultTest, OfflineAnswersStatusOnly) {
    ASSERT_EQ(printer.applyFault({"offline"}), "");
    EXPECT_EQ(dle(), 0x70);
    // While off-line, a query frame gets no reply and a command frame is not executed. The ENQ
    // byte then shows bit 2 clear, the last command having failed.
    EXPECT_EQ(sendFrame("#c"), "");
    EXPECT_EQ(sendFrame("7#e"), "");
    EXPECT_EQ(printer.state().errorMode, 0);
    EXPECT_EQ(enq() & 0x04, 0);
    printer.clearFault("offline");
    EXPECT_EQ(dle(), 0x74);
}

TEST_F(FaultTest, PaperOutAfterFramesLandsInTheReceipt) {
    // Two more frames go through; the paper runs out on the second.
    ASSERT_EQ(printer.applyFault({"paper-out-after", "2"}), "");
    // 0$h is the first of the two counted frames, so the paper bit is still clear after it.
    ASSERT_EQ(run("0$h"), 0);
    EXPECT_EQ(dle(), 0x74);
    ASSERT_EQ(run("1$lChleb\r1.0000\rA/3.50/3.50/"), 0);
    // The item frame is the second one, and the paper-out bit 0x02 turns DLE into 0x76.
    EXPECT_EQ(dle(), 0x76);
    // The printer still finishes the receipt, on the next roll.
    EXPECT_EQ(run("0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r3.50/0/0/3.50/0/"), 0);
    EXPECT_FALSE(printer.state().transaction);
    // A reference to the paper text, so the check at the end also sees what clearing the fault
    // printed.
    const std::string& paper = printer.paper().text();
    EXPECT_LT(paper.find("Chleb"), paper.find("KONIEC PAPIERU"));
    // The fault is cleared by the name "paper-out", not the "paper-out-after" it was set with.
    printer.clearFault("paper-out");
    EXPECT_EQ(dle(), 0x74);
    EXPECT_NE(paper.find("NOWA ROLKA"), std::string::npos);
}

TEST_F(FaultTest, RefuseMatchingCommandsWithSkipAndCount) {
    // Let one item through, then refuse the next one with 18, once.
    ASSERT_EQ(printer.applyFault({"refuse", "$l", "18", "1", "1"}), "");
    ASSERT_EQ(run("0$h"), 0);
    EXPECT_EQ(run("1$lA\r1.0000\rA/1.00/1.00/"), 0);
    EXPECT_EQ(run("2$lB\r1.0000\rA/1.00/1.00/"), 18);
    // The refused item is not executed, so the receipt still holds only the first one.
    EXPECT_EQ(printer.state().transaction->items.size(), 1u);  // not executed
    // The count of 1 is used up, so the third item goes through.
    EXPECT_EQ(run("3$lC\r1.0000\rA/1.00/1.00/"), 0);
    // A payload prefix, every time until cleared.
    ASSERT_EQ(printer.applyFault({"refuse", "23#s", "9"}), "");
    // A refused query gets no reply at all, and the error number 9 waits in the last-error query.
    EXPECT_EQ(sendFrame("23#s"), "");
    EXPECT_EQ(lastError(), 9);
    EXPECT_EQ(sendFrame("23#s"), "");
    // The prefix rule touches only matching payloads; other commands still answer.
    EXPECT_EQ(replyBody(sendFrame("#c")).substr(0, 3), "1#C");
    printer.clearFault("refuse");
    EXPECT_EQ(replyBody(sendFrame("23#s")).substr(0, 3), "1#X");
}

TEST_F(FaultTest, RefuseNextHitsWhateverComes) {
    ASSERT_EQ(printer.applyFault({"refuse-next", "51"}), "");
    EXPECT_EQ(run("0#i1.00/"), 51);
    // The refused command left the cash at 0. The next identical command succeeds because
    // refuse-next hits only once.
    EXPECT_EQ(printer.state().cash, 0);
    EXPECT_EQ(run("0#i1.00/"), 0);
}

TEST_F(FaultTest, GarbageComesBeforeTheNextReplyOnly) {
    ASSERT_EQ(printer.applyFault({"garbage", "4142"}), "");
    // The hex argument is sent as raw bytes ahead of the next reply only, so the second ENQ
    // answers with the bare status byte.
    EXPECT_EQ(send(std::string(1, ENQ)), "AB\x6D");
    EXPECT_EQ(send(std::string(1, ENQ)), "\x6D");
    // With no bytes given, the fault uses its own five-byte prefix, which comes before an intact
    // reply frame.
    ASSERT_EQ(printer.applyFault({"garbage"}), "");
    const std::string reply = sendFrame("#c");
    EXPECT_EQ(reply.substr(0, 5), std::string("\xA5\x5A\x00\xC3\x7E", 5));
    EXPECT_EQ(replyBody(reply.substr(5)).substr(0, 3), "1#C");
    EXPECT_NE(printer.applyFault({"garbage", "11"}), "");  // XON would stop the line
    EXPECT_NE(printer.applyFault({"garbage", "zz"}), "");
}

TEST_F(FaultTest, UnclosedAndBadlyClosedReplies) {
    ASSERT_EQ(printer.applyFault({"unclosed"}), "");
    std::string reply = sendFrame("#c");
    // The reply is cut off with ESC Z in place of the closing ESC backslash.
    EXPECT_EQ(reply.substr(reply.size() - 2), "\x1bZ");
    EXPECT_EQ(reply.find("\x1b\\"), std::string::npos);
    ASSERT_EQ(printer.applyFault({"bad-close", "0"}), "");  // every reply
    for (int i = 0; i < 2; ++i) {
        reply = sendFrame("#v");
        // Each reply carries the stray ESC Z and then the proper close.
        EXPECT_EQ(reply.substr(reply.size() - 4), "\x1bZ\x1b\\");
    }
    printer.clearFault("bad-close");
    EXPECT_EQ(replyBody(sendFrame("#v")).substr(0, 3), "1#R");
}

TEST_F(FaultTest, ErrorNumberReplyWithoutANumber) {
    ASSERT_EQ(printer.applyFault({"bad-error-number"}), "");
    EXPECT_EQ(replyBody(sendFrame("#c")).substr(0, 3), "1#C");  // only "0#n" is spoiled
    const std::string body = replyBody(sendFrame("0#n"));
    EXPECT_EQ(body.substr(0, 3), "1#N");
    EXPECT_FALSE(
        std::all_of(body.begin() + 3, body.end(), [](char c) { return c >= '0' && c <= '9'; }));
    // lastError converts with stoi, which reads only the leading digits, so the spoiled body still
    // yields 0.
    EXPECT_EQ(lastError(), 0);
}

TEST_F(FaultTest, TillInformationWithTooManyOrTooFewFields) {
    auto slashes = [this] {
        const std::string body = replyBody(sendFrame("23#s"));
        // Counts the slash separators after the three-character "1#X" reply prefix.
        return std::count(body.begin() + 3, body.end(), '/');
    };
    EXPECT_EQ(slashes(), 16);
    ASSERT_EQ(printer.applyFault({"info-too-many"}), "");
    EXPECT_EQ(slashes(), 18);
    ASSERT_EQ(printer.applyFault({"info-too-few"}), "");
    EXPECT_EQ(slashes(), 2);
    ASSERT_EQ(printer.applyFault({"info-rates", "3"}), "");
    // Each of these faults gives its own field count: 18 and 2 against the normal 16, and 8 with
    // info-rates 3.
    EXPECT_EQ(slashes(), 8);
}

TEST_F(FaultTest, DelayedFaultAndHangupRequest) {
    ASSERT_EQ(printer.applyFault({"after", "1", "silent"}), "");
    // "after 1" lets one frame through untouched before silent takes effect.
    EXPECT_EQ(replyBody(sendFrame("#c")).substr(0, 3), "1#C");
    EXPECT_EQ(send(std::string(1, ENQ)), "");
    // An empty name clears every fault.
    printer.clearFault("");
    EXPECT_FALSE(printer.takeHangupRequest());
    ASSERT_EQ(printer.applyFault({"hangup"}), "");
    EXPECT_TRUE(printer.takeHangupRequest());
    // Taking the request consumes it, so a second take is false.
    EXPECT_FALSE(printer.takeHangupRequest());
}

TEST_F(FaultTest, LineFaultsAreKeptForTheServer) {
    ASSERT_EQ(printer.applyFault({"chunks", "3", "7"}), "");
    ASSERT_EQ(printer.applyFault({"pace", "9600"}), "");
    ASSERT_EQ(printer.applyFault({"delay", "40"}), "");
    // These faults do not change the replies; the printer only stores them for the server to read.
    EXPECT_EQ(printer.faults().chunkSize, 3);
    EXPECT_EQ(printer.faults().chunkDelayMs, 7);
    EXPECT_EQ(printer.faults().paceBaud, 9600);
    EXPECT_EQ(printer.faults().replyDelayMs, 40);
    EXPECT_EQ(printer.describeFaults(), "chunks=3,7 pace=9600 delay=40");
    printer.clearFault("");
    EXPECT_EQ(printer.describeFaults(), "none");
}

TEST_F(FaultTest, BadFaultSpecificationsAreRefused) {
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"nonsense"},
                                               {"refuse", "$l"},
                                               {"refuse", "$l", "x"},
                                               {"chunks", "0"},
                                               {"pace", "10"},
                                               {"after", "2", "nonsense"},
                                               {"silent", "1"},
                                               {}}) {
        // Each refused specification returns error text and leaves no fault behind, which the
        // check after the loop confirms.
        EXPECT_NE(printer.applyFault(words), "");
    }
    EXPECT_NE(printer.clearFault("nonsense"), "");
    EXPECT_EQ(printer.describeFaults(), "none");
}

TEST_F(FaultTest, RepliesNeverCarryXonOrXoff) {
    // Flow control would stop the driver's line: no reply may hold 0x11/0x13.
    std::string replies;
    // 1100 hundredths is 11.00, so amount fields in the replies are not all zero.
    printer.state().cash = 1100;
    replies += send(std::string(1, ENQ)) + send(std::string(1, DLE));
    openReceiptWithItem();
    replies += send(std::string(1, ENQ));
    // These queries cover the reply kinds the printer produces, including the record and error
    // replies.
    for (const char* payload : {"#c", "#v", "23#s", "0#n", "25;24;5;3;0;0;0#s", "27#s"}) {
        replies += sendFrame(payload);
    }
    EXPECT_EQ(replies.find_first_of("\x11\x13"), std::string::npos);
}

}  // namespace
}  // namespace emulator_test
