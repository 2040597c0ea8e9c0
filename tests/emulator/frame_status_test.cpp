// Frames and their checksum, the status bytes, and the byte stream as the
// printer reads it.
#include "tests/emulator/printer_test_support.h"
#include "tools/emulator/frame.h"

namespace emulator_test {
namespace {

using emulator::Model;

TEST(FrameChecksum, MatchesTheKnownFrames) {
    const struct {
        const char* payload;
        const char* digits;
    } cases[] = {{"0#r", "9E"},  {"#v", "AA"},  {"#c", "BF"}, {"0#n", "82"},
                 {"23#s", "AE"}, {"1#e", "88"}, {"", "FF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // The test's own builder and the emulator agree with the known sums.
        EXPECT_EQ(frame(c.payload), std::string("\x1bP") + c.payload + c.digits + "\x1b\\");
        EXPECT_EQ(emulator::checksumDigits(emulator::frameChecksum(c.payload)), c.digits);
    }
}

TEST(FrameChecksum, CoversMazoviaBytes) {
    // "Łódź" in Mazovia: 9C A2 64 A6.
    const std::string payload = "\x9C\xA2\x64\xA6";
    // Bytes above 0x7F enter the sum too, since both builders XOR unsigned bytes.
    EXPECT_EQ(emulator::checkedPayload(replyBody(frame(payload))), payload);
}

TEST(FrameChecksum, RejectsWrongAndLowerCaseSums) {
    // checkedPayload takes the payload followed by two upper-case hex digits and returns the
    // payload only if the sum matches. A lone "FF" is the valid empty payload.
    EXPECT_EQ(emulator::checkedPayload("#cBF"), "#c");
    EXPECT_FALSE(emulator::checkedPayload("#cbf"));
    EXPECT_FALSE(emulator::checkedPayload("#cBE"));
    EXPECT_FALSE(emulator::checkedPayload("B"));
    EXPECT_EQ(emulator::checkedPayload("FF"), "");
}

TEST(ParseCommand, SplitsParametersCodeAndFields) {
    const auto command = emulator::parseCommand("25;24;5;3;14;30;0#s");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->params, (std::vector<int64_t>{25, 24, 5, 3, 14, 30, 0}));
    EXPECT_EQ(command->code, "#s");
    EXPECT_EQ(command->fields, "");
    // The code is split off at the first '#' or '$' after the parameters, so a '#' later inside
    // the fields stays in the fields.
    const auto item = emulator::parseCommand("1$lA#B\r1.0000\r");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->code, "$l");
    EXPECT_EQ(item->fields, "A#B\r1.0000\r");
    EXPECT_FALSE(emulator::parseCommand("x#c"));
    // Non-numeric parameters, an empty parameter after ';', a payload with no code and "#1" are
    // all rejected.
    EXPECT_FALSE(emulator::parseCommand("1;#c"));
    EXPECT_FALSE(emulator::parseCommand("12"));
    EXPECT_FALSE(emulator::parseCommand("#1"));
}

using FrameTest = PrinterFixture;

TEST_F(FrameTest, GoodFrameIsExecutedAndBadChecksumIsError2) {
    EXPECT_EQ(run("7#e"), 0);
    EXPECT_EQ(printer.state().errorMode, 7);

    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"wrong sum", "\x1bP3#e00\x1b\\"},
        {"lower-case sum", "\x1bP#cbf\x1b\\"},
        {"no sum", "\x1bP#c\x1b\\"},
        {"empty body", "\x1bP\x1b\\"},
        {"broken off by ESC", "\x1bP3#e\x1bX"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // A rejected frame gets no reply, clears the last-command bit and leaves error 2. It is
        // not executed, so errorMode keeps the 7 set above.
        EXPECT_EQ(send(c.bytes), "");  // no reply, not even for a query
        EXPECT_EQ(enq() & 0x04, 0);
        EXPECT_EQ(lastError(), 2);
        EXPECT_EQ(printer.state().errorMode, 7);
    }
}

TEST_F(FrameTest, FrameMayArriveInPiecesAndStatusQueriesCutIn) {
    const std::string whole = frame("#c");
    std::string reply;
    for (char byte : whole) {
        reply += send(std::string(1, byte));
        // 'P' occurs only in the ESC P opener of this frame, so the ENQ lands mid-frame. It still
        // gets its one status byte, and the frame completes afterwards.
        if (byte == 'P') {
            EXPECT_EQ(send(std::string(1, ENQ)).size(), 1u);
        }
    }
    EXPECT_EQ(replyBody(reply).substr(0, 3), "1#C");
}

TEST_F(FrameTest, CanDropsAFrameBeingReceived) {
    std::string cut = frame("3#e");
    // Dropping the last three bytes removes one checksum digit and the closing ESC backslash.
    cut.resize(cut.size() - 3);
    // CAN throws away the partial frame without executing it or replying, and the next frame runs
    // normally.
    EXPECT_EQ(send(cut + CAN), "");
    EXPECT_EQ(printer.state().errorMode, 0);
    EXPECT_EQ(run("3#e"), 0);
    EXPECT_EQ(printer.state().errorMode, 3);
}

TEST_F(FrameTest, FlowControlAndNoiseBetweenFramesAreIgnored) {
    EXPECT_EQ(send("\x11\x13xyz"), "");
    EXPECT_EQ(replyBody(sendFrame("#v")).substr(0, 3), "1#R");
    // The ignored bytes leave no error behind, so the ENQ OK bit is set.
    EXPECT_TRUE(commandOk());
}

TEST_F(FrameTest, OverlongFrameIsBufferOverflow) {
    EXPECT_EQ(send("\x1bP" + std::string(5000, 'x') + "\x1b\\"), "");
    EXPECT_EQ(lastError(), 24);
}

TEST_F(FrameTest, UnknownCommandAndBadParameters) {
    EXPECT_EQ(run("#z"), 4);
    EXPECT_EQ(run("a;b#e"), 4);
    // A known code without its parameter gives 3 rather than 4.
    EXPECT_EQ(run("#e"), 3);
}

TEST(VivoFrames, UnknownCommandIs1022AndBadCommand1023) {
    // Built without a clock; the Vivo model numbers these errors differently, read here straight
    // from the state.
    emulator::Printer printer(Model::Vivo);
    printer.receive(frame("#z"));
    EXPECT_EQ(printer.state().lastError, 1022);
    printer.receive(frame("a#e"));
    EXPECT_EQ(printer.state().lastError, 1023);
}

using StatusTest = PrinterFixture;

TEST_F(StatusTest, EnqBitsFollowThePrinterState) {
    // Bits: 3 fiscal, 2 last command OK, 1 in transaction, 0 last transaction OK.
    EXPECT_EQ(enq(), 0x6D);
    openReceiptWithItem();
    EXPECT_EQ(enq(), 0x6F);
    // Refusing the second start clears bit 2, so 0x6F becomes 0x6B.
    EXPECT_EQ(run("0$h"), 29);  // a second start is refused
    EXPECT_EQ(enq(), 0x6B);
    // CAN first empties any partial input; 0$e then ends the receipt, leaving 0x6C with both
    // transaction bits clear.
    send(std::string(1, CAN) + frame("0$e"));
    EXPECT_EQ(enq(), 0x6C);
    printer.state().fiscal = false;
    // Turning fiscal off clears bit 3: 0x6C becomes 0x64.
    EXPECT_EQ(enq(), 0x64);
}

TEST_F(StatusTest, DleBitsFollowLineAndPaper) {
    // Bits: 2 on-line, 1 paper out, 0 mechanism error.
    EXPECT_EQ(dle(), 0x74);
    printer.applyFault({"paper-out"});
    EXPECT_EQ(dle(), 0x76);
    printer.applyFault({"mechanism-error"});
    EXPECT_EQ(dle(), 0x77);
    printer.clearFault("");
    printer.applyFault({"offline"});
    EXPECT_EQ(dle(), 0x70);
}

TEST_F(StatusTest, ErrorQueryLeavesTheStatusAlone) {
    EXPECT_EQ(run("#z"), 4);
    EXPECT_EQ(lastError(), 4);
    // Reading the error with 0#n does not count as a good command, so the OK bit stays clear.
    EXPECT_EQ(enq() & 0x04, 0);
    EXPECT_EQ(replyBody(sendFrame("#c")).substr(0, 3), "1#C");
    EXPECT_EQ(lastError(), 0);  // the next good command clears it
    EXPECT_EQ(enq() & 0x04, 0x04);
}

}  // namespace
}  // namespace emulator_test
