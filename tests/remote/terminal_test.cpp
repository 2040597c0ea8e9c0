// The manager in remote mode against ledgix-terminal (with a fake driver on
// the terminal's side), and the terminal's own rules: bad lines, several
// workstations at once, the addresses it listens on and serves.
#include <atomic>
#include <filesystem>

#include "platform/date_time.h"
#include "tests/manager/fake_driver_fixture.h"
#include "tests/remote/remote_fixture.h"
#include "tests/remote/terminal_process.h"

namespace remote_test {
namespace {

using ledgix_test::fakeConfig;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// The request line of a call (no parameters, or integer ones).
std::string request(const std::string& name, std::vector<std::pair<std::string, int>> ints = {}) {
    // The name comes right after NF, with no LP count when there are no parameters, as in call()
    // of the request-line tests.
    std::string line = "\tNF\t" + name + "\t";
    if (!ints.empty()) {
        line += "\tLP\t" + std::to_string(ints.size()) + "\t";
        for (const auto& [n, v] : ints)
            line += "\tPR\t" + n + "\t\tTP\tI\t\tWP\t" + std::to_string(v) + "\t";
    }
    return line + "\tRS\t";
}

// Prepares a temporary directory with the fake driver and its configuration; each test starts its
// own terminal through start().
class LedgixTerminalTest : public RemoteTest {
  protected:
    void SetUp() override {
        RemoteTest::SetUp();
        std::filesystem::create_symlink(ledgix_test::binDir() + "/fake_full.so",
                                        dir / "fake_full.so");
        writeFile(dir / "ledgix.ini", fakeConfig("fake_full.so", dir.dir()));
        // The fake driver's printer date is set to today, so receipts dated now() pass the date
        // check.
        platform::CivilDateTime today = platform::decodeDateTime(platform::now());
        // Year counted from 2000, then month and day: 2024-05-03 gives "FAKE_DATE=24,5,3".
        fakeDate = "FAKE_DATE=" + std::to_string(today.year - 2000) + "," +
                   std::to_string(today.month) + "," + std::to_string(today.day);
    }
    // The terminal always gets the directory and the test address, then any extra arguments; its
    // standard error goes to terminal.log.
    std::unique_ptr<TerminalProcess> start(std::vector<std::string> extra = {},
                                           int maxDescriptors = 0) {
        std::vector<std::string> args = {"--dir", dir.dir(), "--listen", address};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<TerminalProcess>(
            address, args,
            TerminalProcess::Extra{{fakeDate}, (dir / "terminal.log").string(), maxDescriptors});
    }
    // Reads the whole log file again on each call.
    std::string log() { return ledgix_test::readFile(dir / "terminal.log"); }
    // Waits (bounded) until the log holds the text.
    bool waitForLog(const std::string& text) {
        // 400 tries 25 ms apart: about 10 seconds at most.
        for (int i = 0; i < 400; ++i) {
            if (log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    TempDir dir;
    std::string fakeDate;
};

TEST_F(LedgixTerminalTest, WorkstationPrintsThroughTheTerminal) {
    auto terminal = start();
    remoteTo(address);
    // The path is not sent; the terminal uses its own directory.
    Text elsewhere("/not/used/here/");
    ASSERT_EQ(dfZaladujSterownik(elsewhere.get()), 0);
    int32_t hour = 0, minute = 0;
    EXPECT_EQ(dfPobierzCzas(&hour, &minute), 0);
    // The fake driver reports 12:30, compared as 12 * 100 + 30 = 1230.
    EXPECT_EQ(hour * 100 + minute, 1230);
    Text type, version, number("old");
    EXPECT_EQ(dfWersjaDrukarki(type.var(), version.var()), 0);
    EXPECT_EQ(type.str() + "/" + version.str(), "FAKE/1.0");
    EXPECT_EQ(dfNumerUnikatowy(number.var()), 0);
    EXPECT_EQ(number.str(), "ABC12345678");
    Text description;
    dfOpisBledu(description.var(), 5);
    EXPECT_EQ(description.str(), "fake text 5");
    DfDokument* receipt = dfUtworzDokument();
    dfWczytajDokument(receipt, "[1]\r\nTOWAR=Mleko\r\nCENA=2.5\r\n");
    EXPECT_EQ(dfDrukujParagon(receipt, platform::now(), 1), 0);
    // now() + 1 is a day past FAKE_DATE, so the date check refuses it with 116.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::now() + 1, 1), 116);
    dfZwolnijDokument(receipt);
    EXPECT_EQ(dfWyslijStawkiPodatkowe(23, 8, 5, 0, -1, -1), 0);
    EXPECT_EQ(dfZamknijPort(), 0);
    EXPECT_EQ(dfZwolnijSterownik(), 0);
}

TEST_F(LedgixTerminalTest, BadRequestLinesGetErrorRepliesAndServiceGoesOn) {
    auto terminal = start();
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    // Sends one line and reads one reply; "(nothing)" stands for a link that ended without a full
    // line.
    auto ask = [&](const std::string& line) {
        sendAll(fd, line + "\r\n");
        return readLine(fd, pending).value_or("(nothing)");
    };
    // A line without the NF mark is malformed: 104, and the connection stays open.
    EXPECT_EQ(ask("hello"), "\tRS\t104\t");
    // An empty line is malformed too.
    EXPECT_EQ(ask(""), "\tRS\t104\t");
    // A well-formed call to a name the terminal does not serve gets 200.
    EXPECT_EQ(ask("\tNF\tdfNieMaTakiej\t\tRS\t"), "\tRS\t200\t");
    EXPECT_EQ(ask("\tNF\tdfPobierzCzas\t\tLP\t2\t\tPR\tgodzina\t\tTP\tI\t\tWP\tx\t\tPR\tminuta\t\t"
                  "TP\tI\t\tWP\t0\t\tRS\t"),
              "\tRS\t104\t");
    // An LP count with no parameters after it is malformed.
    EXPECT_EQ(ask("\tNF\tdfPobierzCzas\t\tLP\t9\t\tRS\t"), "\tRS\t104\t");
    // dfUstawIPTerminala belongs to the manager and is not served by the terminal: 200.
    EXPECT_EQ(ask("\tNF\tdfUstawIPTerminala\t\tRS\t"), "\tRS\t200\t");
    // After every error above the same connection still serves calls.
    EXPECT_EQ(ask(request("dfZaladujSterownik")), "\tRS\t0\t");
    EXPECT_EQ(ask(request("dfPobierzCzas", {{"godzina", 0}, {"minuta", 0}})),
              "\tPR\t\t12\t30\t0\tRS\t");
    ::close(fd);
}

// A receipt request with the given date text (and a one-item receipt).
std::string receiptRequest(const std::string& date) {
    // One section with a single item; 0xFF stands for each line break, and the empty line after
    // the section gives the second 0xFF.
    return "\tNF\tdfDrukujParagon\t\tLP\t2\t\tPR\tParagon\t\tTP\tS\t\tWP\t[1]\xFFTOWAR=Mleko\xFF"
           "\xFF\t\tPR\tdzien_i_czas\t\tTP\tD\t\tWP\t" +
           date + "\t\tRS\t";
}

TEST_F(LedgixTerminalTest, ValuesNoRealCallHasAreRefusedAndServiceGoesOn) {
    auto terminal = start();
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    auto ask = [&](const std::string& line) {
        sendAll(fd, line + "\r\n");
        return readLine(fd, pending).value_or("(nothing)");
    };
    // The driver must be loaded before a receipt can be printed.
    ASSERT_EQ(ask(request("dfZaladujSterownik")), "\tRS\t0\t");
    const struct {
        std::string date;
        const char* reply;
    } cases[] = {
        {"2024-05-03 10:00:60", "\tRS\t104\t"},  // leap seconds strptime takes
        {"2024-05-03 10:00:61", "\tRS\t104\t"},
        {"2024-02-30", "\tRS\t104\t"},
        {"2023-02-29 10:00", "\tRS\t104\t"},
        {"2024-05-03 10:00:59", "\tRS\t0\t"},
        {"2024-02-29", "\tRS\t0\t"},
        {"not a date", "\tRS\t0\t"},  // passed on as now: other regional forms
    };
    // After each receipt a dfPobierzCzas call shows the connection is still served.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(ask(receiptRequest(c.date)), c.reply);
        EXPECT_EQ(ask(request("dfPobierzCzas", {{"godzina", 0}, {"minuta", 0}})),
                  "\tPR\t\t12\t30\t0\tRS\t");
    }
    const struct {
        const char* amount;
        const char* reply;
    } amounts[] = {
        {"nan", "\tRS\t104\t"},   {"inf", "\tRS\t104\t"}, {"-inf", "\tRS\t104\t"},
        {"1e999", "\tRS\t104\t"}, {"12,5", "\tRS\t0\t"},  {"-0.5", "\tRS\t0\t"},
    };
    // Not-a-number, infinities and a value too large for a double are refused; a comma as decimal
    // mark and a negative amount are accepted.
    for (const auto& c : amounts) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(ask("\tNF\tdfWyswietlKwoteNaWyswietlaczu\t\tLP\t1\t\tPR\tKwota\t\tTP\tR\t\tWP\t" +
                      std::string(c.amount) + "\t\tRS\t"),
                  c.reply);
    }
    ::close(fd);
}

TEST_F(LedgixTerminalTest, OverlongRequestLineGetsAnErrorAndTheConnectionCloses) {
    auto terminal = start();
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    // 2 MiB with no line end at all.
    sendAll(fd, std::string(2u << 20, 'x'));
    // One error reply, then the terminal closes the connection: the next read finds no line.
    EXPECT_EQ(readLine(fd, pending), "\tRS\t104\t");
    EXPECT_EQ(readLine(fd, pending), std::nullopt);
    ::close(fd);
    // The terminal keeps serving new connections.
    fd = connectTo(address);  // the terminal serves on
    ASSERT_GE(fd, 0);
    sendAll(fd, request("dfZaladujSterownik") + "\r\n");
    // pending is emptied so nothing left over from the closed connection is read.
    EXPECT_EQ(readLine(fd, pending = ""), "\tRS\t0\t");
    ::close(fd);
}

// Four clients call the terminal at the same time over their own connections; each reply must
// answer its own client's call.
TEST_F(LedgixTerminalTest, SeveralWorkstationsAtOnceEachGetTheirOwnReplies) {
    auto terminal = start();
    // 4 clients of 40 calls each: done must reach 160.
    constexpr int kClients = 4, kCalls = 40;
    std::atomic<int> wrong{0}, done{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            int fd = connectTo(address);
            if (fd < 0) {
                // With no connection all of this client's calls count as wrong.
                wrong += kCalls;
                return;
            }
            std::string pending;
            sendAll(fd, request("dfZaladujSterownik") + "\r\n");
            if (readLine(fd, pending) != "\tRS\t0\t") ++wrong;
            for (int i = 0; i < kCalls; ++i) {
                // Each client and call has a code of its own: client 1 call 5 sends 2005, so a
                // reply given to the wrong client shows up as a wrong text.
                int code = 1000 * (c + 1) + i;
                sendAll(fd, request("dfOpisBledu", {{"NumerBledu", code}}) + "\r\n");
                auto reply = readLine(fd, pending);
                if (reply != "\tPR\t\tfake text " + std::to_string(code) + "\t0\tRS\t")
                    ++wrong;
                else
                    ++done;
            }
            // The driver is unloaded before the connection closes.
            sendAll(fd, request("dfZwolnijSterownik") + "\r\n");
            readLine(fd, pending);
            ::close(fd);
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(done.load(), kClients * kCalls);
}

TEST_F(LedgixTerminalTest, OneWorkstationLeavingDoesNotCloseTheOthersPrinter) {
    auto terminal = start();
    int first = connectTo(address), second = connectTo(address);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    std::string p1, p2;
    auto ask = [](int fd, std::string& pending, const std::string& line) {
        sendAll(fd, line + "\r\n");
        return readLine(fd, pending).value_or("(nothing)");
    };
    EXPECT_EQ(ask(first, p1, request("dfZaladujSterownik")), "\tRS\t0\t");
    EXPECT_EQ(ask(second, p2, request("dfZaladujSterownik")), "\tRS\t0\t");
    // The first workstation closes the port and unloads the driver.
    EXPECT_EQ(ask(first, p1, request("dfZamknijPort")), "\tRS\t0\t");
    EXPECT_EQ(ask(first, p1, request("dfZwolnijSterownik")), "\tRS\t0\t");
    ::close(first);
    // The driver stays loaded while the second workstation still has it.
    EXPECT_EQ(ask(second, p2, request("dfRaportDobowy")), "\tRS\t0\t");  // still loaded
    EXPECT_EQ(ask(second, p2, request("dfZwolnijSterownik")), "\tRS\t0\t");
    // Once the second one unloads too, calls get 200.
    EXPECT_EQ(ask(second, p2, request("dfRaportDobowy")), "\tRS\t200\t");  // now unloaded
    ::close(second);
}

TEST_F(LedgixTerminalTest, ClientsNotAllowedAreNotServed) {
    // Connections on loopback come from 127.0.0.1, which is not allowed here.
    auto terminal = start({"--allow", "127.0.0.2"});
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    sendAll(fd, request("dfRaportDobowy") + "\r\n");
    // No reply at all: the connection is closed.
    EXPECT_EQ(readLine(fd, pending), std::nullopt);  // closed without a reply
    ::close(fd);
    remoteTo(address);
    // To the manager this looks like an unreachable terminal.
    EXPECT_EQ(dfRaportDobowy(), 101);
}

TEST_F(LedgixTerminalTest, ListensOnlyOnTheAddressGiven) {
    auto terminal = start();
    // Another test address, which the terminal was not told to listen on.
    std::string other = testAddress(1);
    ASSERT_NE(other, address);
    // Connecting there fails.
    EXPECT_LT(connectTo(other), 0);
}

// A connection the terminal has closed: reading finds its end (not a wait
// that runs out, nor a reply).
bool closedByTerminal(int fd) {
    // recv gives 0 only when the other end has closed; data, an error or a timeout gives something
    // else.
    char byte;
    return ::recv(fd, &byte, 1, 0) == 0;
}

// With --max-clients 2 a third connection is accepted and closed at once.
TEST_F(LedgixTerminalTest, ConnectionsBeyondTheLimitAreClosed) {
    auto terminal = start({"--max-clients", "2"});
    // The probe connection from TerminalProcess's start must have gone first, or it would take one
    // of the two places.
    ASSERT_TRUE(waitForLog("disconnected"));  // the connection that saw it listen
    std::string p1, p2;
    int first = connectTo(address), second = connectTo(address);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    sendAll(first, request("dfInicjujPort") + "\r\n");
    sendAll(second, request("dfInicjujPort") + "\r\n");
    // 200 because no driver has been loaded on these connections, which still shows that both are
    // served.
    EXPECT_EQ(readLine(first, p1), "\tRS\t200\t");
    EXPECT_EQ(readLine(second, p2), "\tRS\t200\t");
    int third = connectTo(address);
    ASSERT_GE(third, 0);
    EXPECT_TRUE(closedByTerminal(third));
    ::close(third);
    ::close(first);
    // Once the first has gone, a new connection is served (the terminal
    // notices the first one leaving in its own time).
    bool served = false;
    // Up to 100 tries 50 ms apart.
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        int fd = connectTo(address);
        std::string pending;
        served = fd >= 0 && sendAll(fd, request("dfInicjujPort") + "\r\n") &&
                 readLine(fd, pending) == "\tRS\t200\t";
        if (fd >= 0) ::close(fd);
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(served);
    ::close(second);
    // The refusal is logged with the number of connections already being served.
    EXPECT_NE(log().find("refused: 2 connections already"), std::string::npos) << log();
}

TEST_F(LedgixTerminalTest, IdleConnectionsAndUnfinishedLinesAreClosed) {
    // One second for an idle connection and one second for finishing a started line.
    auto terminal = start({"--idle-timeout", "1", "--line-timeout", "1"});
    int idle = connectTo(address), partial = connectTo(address);
    ASSERT_GE(idle, 0);
    ASSERT_GE(partial, 0);
    // A request started but never ended by CR LF.
    sendAll(partial, "\tNF\tdfInicjujPort\t");
    EXPECT_TRUE(closedByTerminal(partial));
    EXPECT_TRUE(closedByTerminal(idle));
    ::close(idle);
    ::close(partial);
    // Each of the two closes is logged with its own reason.
    EXPECT_NE(log().find("idle too long"), std::string::npos) << log();
    EXPECT_NE(log().find("request line not finished in time"), std::string::npos) << log();
}

// A receipt text of the given number of one-item sections.
std::string receiptOf(size_t sections, const std::string& name = "Mleko") {
    // Sections numbered from 1, each with one item.
    std::string text;
    for (size_t i = 1; i <= sections; ++i)
        text += "[" + std::to_string(i) + "]\xFFTOWAR=" + name + "\xFF\xFF";
    return "\tNF\tdfDrukujParagon\t\tLP\t2\t\tPR\tParagon\t\tTP\tS\t\tWP\t" + text +
           "\t\tPR\tdzien_i_czas\t\tTP\tD\t\tWP\t2024-05-03\t\tRS\t";
}

// The terminal refuses receipts with more sections than it allows, or with too much text.
TEST_F(LedgixTerminalTest, ReceiptLargerThanARealOneIsRefused) {
    auto terminal = start();
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    auto ask = [&](const std::string& line) {
        sendAll(fd, line + "\r\n");
        return readLine(fd, pending).value_or("(nothing)");
    };
    ASSERT_EQ(ask(request("dfZaladujSterownik")), "\tRS\t0\t");
    const struct {
        std::string line;
        const char* reply;
    } cases[] = {
        {receiptOf(2000), "\tRS\t0\t"},
        {receiptOf(2001), "\tRS\t104\t"},
        {receiptOf(20000), "\tRS\t104\t"},
        {receiptOf(1, std::string(600 * 1024, 'x')), "\tRS\t104\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.size());
        EXPECT_EQ(ask(c.line), c.reply);
    }
    ::close(fd);
}

// Running out of descriptors leaves connections waiting in the listener's
// queue; the terminal must wait for descriptors, not try again and again.
TEST_F(LedgixTerminalTest, OutOfDescriptorsTheTerminalWaitsInsteadOfSpinning) {
    // 24 open descriptors at most, counting the terminal's own.
    auto terminal = start({}, 24);
    std::vector<int> fds;
    // Within what the listener's queue holds beyond the descriptors.
    for (int i = 0; i < 24; ++i) {
        int fd = connectTo(address);
        // Connections the listener's queue no longer takes are left out.
        if (fd >= 0) fds.push_back(fd);
    }
    // Gives the terminal time to run out of descriptors.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long before = terminal->cpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long used = terminal->cpuTicks() - before;
    // Over one second the terminal may use less than half a second of processor time, in clock
    // ticks.
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 2) << "ticks used in one second: " << used;
    // Closing the connections frees descriptors, after which a new connection must be served
    // again.
    for (int fd : fds) ::close(fd);
    bool served = false;
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        int fd = connectTo(address);
        std::string pending;
        served = fd >= 0 && sendAll(fd, request("dfInicjujPort") + "\r\n") &&
                 readLine(fd, pending) == "\tRS\t200\t";
        if (fd >= 0) ::close(fd);
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(served);
    // The failure to accept is logged at priority 3.
    EXPECT_NE(log().find("<3>cannot accept a connection"), std::string::npos) << log();
}

TEST_F(LedgixTerminalTest, LogTellsConnectionsAndCallsButNoReceiptContents) {
    auto terminal = start({"--allow", "127.0.0.1"});
    // The probe from start() was client 1, so the test's connection is client 2.
    ASSERT_TRUE(waitForLog("disconnected"));  // client 1 saw it listen
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    sendAll(fd, request("dfZaladujSterownik") + "\r\n");
    EXPECT_EQ(readLine(fd, pending), "\tRS\t0\t");
    // The item name goes to the terminal but must not appear in its log.
    sendAll(fd, receiptOf(1, "Tajny towar") + "\r\n");
    EXPECT_EQ(readLine(fd, pending), "\tRS\t0\t");
    sendAll(fd, "garbage\r\n");
    EXPECT_EQ(readLine(fd, pending), "\tRS\t104\t");
    ::close(fd);
    // Stopping the terminal writes "stopped" to the log before the log is read.
    terminal->stop(std::chrono::seconds(20));
    std::string text = log();
    for (const char* expected : {
             "<5>listening on ",
             "<6>connection from 127.0.0.1 accepted as client 2\n",
             "<6>client 2 call dfZaladujSterownik result 0 ",
             "<6>client 2 call dfDrukujParagon result 0 ",
             "<6>client 2 call (malformed) result 104 ",
             "<6>client 2 (127.0.0.1) disconnected",
             "<5>stopped\n",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Tajny"), std::string::npos) << text;
    // Every line carries its priority.
    for (size_t start = 0; start < text.size();) {
        EXPECT_EQ(text[start], '<') << text.substr(start, 40);
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

TEST_F(LedgixTerminalTest, RefusedClientsAreLoggedWithTheirAddress) {
    auto terminal = start({"--allow", "127.0.0.2"});
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(closedByTerminal(fd));
    ::close(fd);
    terminal->stop(std::chrono::seconds(20));
    // A refusal for an address that is not allowed is logged at priority 4, with that address.
    EXPECT_NE(log().find("<4>connection from 127.0.0.1 refused: not allowed"), std::string::npos)
        << log();
}

}  // namespace
}  // namespace remote_test
