// How the manager reads the terminal's replies, and what it does when the
// terminal refuses, hangs up, talks garbage or says nothing.
#include <chrono>

#include "platform/date_time.h"
#include "tests/remote/remote_fixture.h"

namespace remote_test {
namespace {

using ledgix_test::readFile;
using ledgix_test::TempDir;
using RemoteRepliesTest = RemoteTest;

struct ReplyCase {
    const char* reply;
    int32_t result;
    int32_t hour, minute;  // the caller's variables afterwards (they start as 1 and 2)
};

TEST_F(RemoteRepliesTest, ResultAndOutputValuesAreReadFromTheirFields) {
    const ReplyCase cases[] = {
        {"\tPR\t\t12\t30\t0\tRS\t", 0, 12, 30},
        {"\tRS\t0\t", 107, 1, 2},                   // success without the values it owes
        {"\tRS\t5\t", 5, 1, 2},                     // a failure owes none
        {"\tPR\t\t12\t0\tRS\t", 107, 1, 2},         // one value short
        {"\tPR\t\t12\t30\t9\t0\tRS\t", 107, 1, 2},  // one value too many
        {"\tPR\t\t12\t30\t0\tRS\tx", 107, 1, 2},    // text after the end
        {"\tPR\t\t12\t30\t5\tRS\t", 5, 1, 2},       // not 0: nothing copied back
        {"\tPR\t\tx\t30\t0\tRS\t", 107, 1, 2},      // a value that is not a number
        {"\tRS\tabc\t", 107, 1, 2},                 // a result that is not a number
        {"\tRS\t-3\t", -3, 1, 2},
    };
    std::string reply;
    ScriptedTerminal terminal(address, [&](const std::string&) { return reply + "\r\n"; });
    remoteTo(address);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        reply = c.reply;
        int32_t hour = 1, minute = 2;
        EXPECT_EQ(dfPobierzCzas(&hour, &minute), c.result);
        EXPECT_EQ(hour, c.hour);
        EXPECT_EQ(minute, c.minute);
    }
}

// The printer's year counts from 2000; a year near the top of the integer
// range must compare as a different date, not overflow.
TEST_F(RemoteRepliesTest, PrinterDatesFarOutOfRangeDifferFromTheReceipts) {
    std::string year;
    ScriptedTerminal terminal(address, [&](const std::string& line) {
        if (line.find("dfPobierzDate") != std::string::npos)
            return "\tPR\t\t" + year + "\t5\t3\t0\tRS\t\r\n";
        return std::string("\tRS\t0\t\r\n");
    });
    remoteTo(address);
    DfDokument* receipt = dfUtworzDokument();
    dfUstawWDokumencie(receipt, "1", "TOWAR", "Mleko");
    for (const char* y : {"2147483647", "2147481648", "-2147483648", "-2000"}) {
        SCOPED_TRACE(y);
        year = y;
        EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2024, 5, 3), 1), 116);
    }
    year = "24";
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2024, 5, 3), 1), 0);
    dfZwolnijDokument(receipt);
}

TEST_F(RemoteRepliesTest, TextsComeBackWithTheirLineBreaks) {
    std::string reply;
    ScriptedTerminal terminal(address, [&](const std::string&) { return reply + "\r\n"; });
    remoteTo(address);
    Text description("before");
    reply = "\tPR\t\tfirst\xFFsecond\t0\tRS\t";
    dfOpisBledu(description.var(), 5);
    EXPECT_EQ(description.str(), "first\r\nsecond");
    reply = "\tPR\t\tignored\t1\tRS\t";
    dfOpisBledu(description.var(), 5);
    EXPECT_EQ(description.str(), "first\r\nsecond");
    reply = "\tPR\t\tTHERMAL\tv1.01\t0\tRS\t";
    Text type, version;
    EXPECT_EQ(dfWersjaDrukarki(type.var(), version.var()), 0);
    EXPECT_EQ(type.str() + " " + version.str(), "THERMAL v1.01");
    EXPECT_EQ(dfWersjaDrukarki(nullptr, nullptr), 0);  // a host without variables
}

TEST_F(RemoteRepliesTest, LinesWithoutTheReplyMarkAreNotReplies) {
    ScriptedTerminal terminal(
        address, [](const std::string&) { return std::string("hello there\r\n\tRS\t3\t\r\n"); });
    remoteTo(address);
    EXPECT_EQ(dfRaportDobowy(), 3);
    EXPECT_EQ(dfRaportDobowy(), 3);
}

TEST_F(RemoteRepliesTest, RefusedConnectionGives101AtOnce) {
    TempDir dir;
    setenv("LEDGIX_UI_LOG", (dir / "ui.log").c_str(), 1);
    remoteTo(address);  // nothing listens there
    EXPECT_EQ(dfInicjujPort(), 101);
    EXPECT_EQ(dfRaportDobowy(), 101);
    unsetenv("LEDGIX_UI_LOG");
    EXPECT_EQ(readFile(dir / "ui.log"), "");  // no prompt
}

TEST_F(RemoteRepliesTest, TerminalComingUpLaterIsReached) {
    remoteTo(address);
    EXPECT_EQ(dfInicjujPort(), 101);
    ScriptedTerminal terminal(address);
    EXPECT_EQ(dfInicjujPort(), 0);
}

// The call the terminal hung up on gets 101 and is never sent again; the
// next call opens a new link.
TEST_F(RemoteRepliesTest, TerminalHangingUpOnACallFailsItAndTheNextCallReconnects) {
    ScriptedTerminal terminal(address);
    terminal.setScript([&](const std::string&) {
        terminal.hangUp();
        return std::string();
    });
    remoteTo(address);
    EXPECT_EQ(dfRaportDobowy(), 101);
    terminal.setScript([](const std::string&) { return std::string("\tRS\t0\t\r\n"); });
    EXPECT_EQ(dfInicjujPort(), 0);
    EXPECT_EQ(terminal.lines(), (std::vector<std::string>{"\tNF\tdfRaportDobowy\t\tRS\t",
                                                          "\tNF\tdfInicjujPort\t\tRS\t"}));
    EXPECT_EQ(terminal.connections(), 2);
}

// A terminal restarted between calls is reached again by the next call, which
// goes out once.
TEST_F(RemoteRepliesTest, TerminalRestartedBetweenCallsIsReachedAgain) {
    remoteTo(address);
    {
        ScriptedTerminal before(address);
        EXPECT_EQ(dfInicjujPort(), 0);
    }
    ScriptedTerminal after(address);
    EXPECT_EQ(dfInicjujPort(), 0);
    EXPECT_EQ(after.lines(), std::vector<std::string>{"\tNF\tdfInicjujPort\t\tRS\t"});
}

TEST_F(RemoteRepliesTest, ReplyLongerThanTheLimitEndsTheLink) {
    ScriptedTerminal terminal(
        address, [](const std::string&) { return std::string(20000, 'x') + "\tRS\t0\t\r\n"; });
    remoteTo(address);
    EXPECT_EQ(dfInicjujPort(), 101);
    EXPECT_EQ(dfInicjujPort(), 101);  // on a new link, which gets the same
    EXPECT_EQ(terminal.lines().size(), 2u);
    EXPECT_EQ(terminal.connections(), 2);
}

// A reply nobody asked for would be taken for the next call's reply, and every
// later reply would answer the call before it: it ends the link instead.
TEST_F(RemoteRepliesTest, ReplyWithNothingOutstandingEndsTheLink) {
    ScriptedTerminal terminal(address, [](const std::string& line) {
        if (line.find("dfRaportDobowy") != std::string::npos)
            return std::string("\tRS\t3\t\r\n\tRS\t9\t\r\n");  // one reply too many
        return std::string("\tRS\t0\t\r\n");
    });
    remoteTo(address);
    EXPECT_EQ(dfRaportDobowy(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dfInicjujPort(), 0);
    EXPECT_EQ(terminal.connections(), 2);  // the link was ended and opened again
}

TEST_F(RemoteRepliesTest, UnloadingTheDriverStopsTheLink) {
    ScriptedTerminal terminal(address,
                              [](const std::string&) { return std::string("\tRS\t4\t\r\n"); });
    remoteTo(address);
    EXPECT_EQ(dfZwolnijSterownik(), 4);
    EXPECT_EQ(dfInicjujPort(), 101);  // still remote, and at once
    EXPECT_EQ(terminal.lines(), std::vector<std::string>{"\tNF\tdfZwolnijSterownik\t\tRS\t"});
}

TEST_F(RemoteRepliesTest, EmptyAddressSwitchesRemoteModeOff) {
    ScriptedTerminal terminal(address);
    remoteTo(address);
    EXPECT_EQ(dfInicjujPort(), 0);
    remoteTo("");
    EXPECT_EQ(dfInicjujPort(), 200);  // local again, and no driver loaded
    EXPECT_EQ(terminal.lines().size(), 1u);
}

// One wait of the full 15 seconds: the prompt, the answer "No", and the late
// reply that must not be taken for the next call's.
TEST_F(RemoteRepliesTest, UnansweredCallPromptsAndItsLateReplyIsDropped) {
    TempDir dir;
    setenv("LEDGIX_UI_LOG", (dir / "ui.log").c_str(), 1);
    setenv("LEDGIX_UI_ANSWERS", "7", 1);
    ScriptedTerminal terminal(address, [](const std::string& line) -> std::string {
        if (line.find("dfRaportDobowy") != std::string::npos) return "";  // no answer yet
        return "\tRS\t7\t\r\n\tRS\t0\t\r\n";  // the late reply, then this call's
    });
    remoteTo(address);
    EXPECT_EQ(dfRaportDobowy(), 101);
    EXPECT_EQ(dfInicjujPort(), 0);
    unsetenv("LEDGIX_UI_LOG");
    std::string log = readFile(dir / "ui.log");
    EXPECT_NE(log.find("\"module\": \"ledgix\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"caption\": \"U W A G A !\""), std::string::npos) << log;
    EXPECT_NE(log.find("Czy chcesz czeka\xC4\x87 kolejne 15 sekund?"), std::string::npos) << log;
    EXPECT_NE(log.find("\"result\": 7"), std::string::npos) << log;
}

}  // namespace
}  // namespace remote_test
