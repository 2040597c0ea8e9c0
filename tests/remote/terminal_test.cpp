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
    std::string line = "\tNF\t" + name + "\t";
    if (!ints.empty()) {
        line += "\tLP\t" + std::to_string(ints.size()) + "\t";
        for (const auto& [n, v] : ints)
            line += "\tPR\t" + n + "\t\tTP\tI\t\tWP\t" + std::to_string(v) + "\t";
    }
    return line + "\tRS\t";
}

class LedgixTerminalTest : public RemoteTest {
  protected:
    void SetUp() override {
        RemoteTest::SetUp();
        std::filesystem::create_symlink(ledgix_test::binDir() + "/fake_full.so",
                                        dir / "fake_full.so");
        writeFile(dir / "ledgix.ini", fakeConfig("fake_full.so", dir.dir()));
        platform::CivilDateTime today = platform::decodeDateTime(platform::now());
        fakeDate = "FAKE_DATE=" + std::to_string(today.year - 2000) + "," +
                   std::to_string(today.month) + "," + std::to_string(today.day);
    }
    std::unique_ptr<TerminalProcess> start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--dir", dir.dir(), "--listen", address};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<TerminalProcess>(address, args, std::vector<std::string>{fakeDate});
    }
    TempDir dir;
    std::string fakeDate;
};

TEST_F(LedgixTerminalTest, WorkstationPrintsThroughTheTerminal) {
    auto terminal = start();
    remoteTo(address);
    Text elsewhere("/not/used/here/");
    ASSERT_EQ(dfZaladujSterownik(elsewhere.get()), 0);
    int32_t hour = 0, minute = 0;
    EXPECT_EQ(dfPobierzCzas(&hour, &minute), 0);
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
    auto ask = [&](const std::string& line) {
        sendAll(fd, line + "\r\n");
        return readLine(fd, pending).value_or("(nothing)");
    };
    EXPECT_EQ(ask("hello"), "\tRS\t104\t");
    EXPECT_EQ(ask(""), "\tRS\t104\t");
    EXPECT_EQ(ask("\tNF\tdfNieMaTakiej\t\tRS\t"), "\tRS\t200\t");
    EXPECT_EQ(ask("\tNF\tdfPobierzCzas\t\tLP\t2\t\tPR\tgodzina\t\tTP\tI\t\tWP\tx\t\tPR\tminuta\t\t"
                  "TP\tI\t\tWP\t0\t\tRS\t"),
              "\tRS\t104\t");
    EXPECT_EQ(ask("\tNF\tdfPobierzCzas\t\tLP\t9\t\tRS\t"), "\tRS\t104\t");
    EXPECT_EQ(ask("\tNF\tdfUstawIPTerminala\t\tRS\t"), "\tRS\t200\t");
    EXPECT_EQ(ask(request("dfZaladujSterownik")), "\tRS\t0\t");
    EXPECT_EQ(ask(request("dfPobierzCzas", {{"godzina", 0}, {"minuta", 0}})),
              "\tPR\t\t12\t30\t0\tRS\t");
    ::close(fd);
}

// A receipt request with the given date text (and a one-item receipt).
std::string receiptRequest(const std::string& date) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(ask(receiptRequest(c.date)), c.reply);
        EXPECT_EQ(ask(request("dfPobierzCzas", {{"godzina", 0}, {"minuta", 0}})),
                  "\tPR\t\t12\t30\t0\tRS\t");
    }
    ::close(fd);
}

TEST_F(LedgixTerminalTest, OverlongRequestLineGetsAnErrorAndTheConnectionCloses) {
    auto terminal = start();
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    sendAll(fd, std::string(2u << 20, 'x'));
    EXPECT_EQ(readLine(fd, pending), "\tRS\t104\t");
    EXPECT_EQ(readLine(fd, pending), std::nullopt);
    ::close(fd);
    fd = connectTo(address);  // the terminal serves on
    ASSERT_GE(fd, 0);
    sendAll(fd, request("dfZaladujSterownik") + "\r\n");
    EXPECT_EQ(readLine(fd, pending = ""), "\tRS\t0\t");
    ::close(fd);
}

TEST_F(LedgixTerminalTest, SeveralWorkstationsAtOnceEachGetTheirOwnReplies) {
    auto terminal = start();
    constexpr int kClients = 4, kCalls = 40;
    std::atomic<int> wrong{0}, done{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            int fd = connectTo(address);
            if (fd < 0) {
                wrong += kCalls;
                return;
            }
            std::string pending;
            sendAll(fd, request("dfZaladujSterownik") + "\r\n");
            if (readLine(fd, pending) != "\tRS\t0\t") ++wrong;
            for (int i = 0; i < kCalls; ++i) {
                int code = 1000 * (c + 1) + i;
                sendAll(fd, request("dfOpisBledu", {{"NumerBledu", code}}) + "\r\n");
                auto reply = readLine(fd, pending);
                if (reply != "\tPR\t\tfake text " + std::to_string(code) + "\t0\tRS\t")
                    ++wrong;
                else
                    ++done;
            }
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
    EXPECT_EQ(ask(first, p1, request("dfZamknijPort")), "\tRS\t0\t");
    EXPECT_EQ(ask(first, p1, request("dfZwolnijSterownik")), "\tRS\t0\t");
    ::close(first);
    EXPECT_EQ(ask(second, p2, request("dfRaportDobowy")), "\tRS\t0\t");  // still loaded
    EXPECT_EQ(ask(second, p2, request("dfZwolnijSterownik")), "\tRS\t0\t");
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
    EXPECT_EQ(readLine(fd, pending), std::nullopt);  // closed without a reply
    ::close(fd);
    remoteTo(address);
    EXPECT_EQ(dfRaportDobowy(), 101);
}

TEST_F(LedgixTerminalTest, ListensOnlyOnTheAddressGiven) {
    auto terminal = start();
    std::string other = testAddress(1);
    ASSERT_NE(other, address);
    EXPECT_LT(connectTo(other), 0);
}

}  // namespace
}  // namespace remote_test
