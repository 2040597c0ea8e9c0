// The emulator program over a real pseudo-terminal, started through the test
// harness; the test holds the other end of the line with plain POSIX calls.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

#include "platform/serial_port.h"
#include "tests/emulator/printer_test_support.h"
#include "tests/support/emulator_harness.h"

namespace emulator_test {
namespace {

using ledgix_test::Emulator;
using ledgix_test::EmulatorError;
using namespace std::chrono_literals;

// The driver's end of the line.
class Line {
  public:
    // The device is opened without becoming the controlling terminal, non-blocking and
    // close-on-exec. A failed open leaves fd_ negative, which isOpen reports and the destructor
    // skips.
    explicit Line(const std::string& device)
        : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    // Copying is deleted so only one object ever closes the descriptor.
    Line(const Line&) = delete;
    ~Line() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    // Loops until every byte is written. A partial write drops the written prefix, and EAGAIN on
    // the non-blocking descriptor waits up to 100 ms for room before retrying.
    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written > 0) {
                bytes.remove_prefix(size_t(written));
            } else if (written < 0 && errno == EAGAIN) {
                pollfd fd{fd_, POLLOUT, 0};
                ::poll(&fd, 1, 100);
            } else {
                // A zero return, or any error other than EAGAIN, leaves the loop by failing the
                // current test.
                FAIL() << "write failed: " << std::strerror(errno);
            }
        }
    }
    // Reads until the condition holds on what was read and not yet taken,
    // the line ends, or the bound passes.
    void fill(const std::function<bool(const std::string&)>& done,
              std::chrono::milliseconds limit = 10s) {
        // One deadline covers the whole call, so each poll waits only for what is left. For
        // example, a 10 s limit with 4 s already spent polls for at most 6 s.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done(pending_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A passed deadline, a poll timeout or a poll error all return with ended_ unchanged;
            // the caller then sees whatever had arrived.
            if (left.count() <= 0) return;
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, int(left.count())) <= 0) return;
            char buffer[4096];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            // EAGAIN after a readable poll is retried rather than taken as the end of the line.
            if (got < 0 && errno == EAGAIN) continue;
            // End of file or a read error marks the line as ended, which the hangup test checks
            // after the emulator drops its side.
            if (got <= 0) {
                ended_ = true;
                return;
            }
            // Bytes gather in pending_ across calls, so data read past one reply stays for the
            // next readFrame or readBytes.
            pending_.append(buffer, size_t(got));
        }
    }
    // Removes up to count bytes from the front of pending_ and returns them; a count larger than
    // what is pending returns all of it.
    std::string take(size_t count) {
        std::string taken = pending_.substr(0, count);
        pending_.erase(0, count);
        return taken;
    }
    // May return fewer than count bytes if the line ends or the default 10 s bound passes, so
    // callers compare the whole result.
    std::string readBytes(size_t count) {
        fill([count](const std::string& s) { return s.size() >= count; });
        return take(count);
    }
    // Up to and including the first ESC '\'.
    std::string readFrame() {
        fill([](const std::string& s) { return s.find("\x1b\\") != std::string::npos; });
        const size_t end = pending_.find("\x1b\\");
        // With no terminator found, everything pending is returned, so a test sees a partial frame
        // rather than nothing.
        return take(end == std::string::npos ? pending_.size() : end + 2);
    }
    // Sends one query byte and returns the one reply byte as 0 to 255, or -1 if nothing arrived in
    // time.
    int status(char query) {
        write(std::string(1, query));
        const std::string reply = readBytes(1);
        // The cast to unsigned char keeps bytes above 0x7F positive, so they cannot be confused
        // with -1.
        return reply.size() == 1 ? (unsigned char)reply[0] : -1;
    }
    bool ended() const { return ended_; }

  private:
    int fd_;
    // Bytes read from the line but not yet taken by take().
    std::string pending_;
    bool ended_ = false;
};

TEST(EmulatorProcess, AnswersStatusQueriesOnItsDevice) {
    Emulator emu;
    // rfind with position 0 tests for a prefix, so the device must be a pseudo-terminal under
    // /dev/pts.
    ASSERT_EQ(emu.device().rfind("/dev/pts/", 0), 0u) << emu.device();
    Line line(emu.device());
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(line.status(ENQ), 0x6D);
    EXPECT_EQ(line.status(DLE), 0x74);
    EXPECT_EQ(emu.command("model"), "thermal");
}

TEST(EmulatorProcess, RecordsTheExactBytesOnTheWire) {
    // The fixed clock makes the reply predictable: its first 13 body characters carry year 24,
    // month 5, day 3 and hour 14.
    Emulator emu({.clock = "2024-05-03 14:30:00"});
    Line line(emu.device());
    line.write(frame("#c"));
    const std::string reply = line.readFrame();
    EXPECT_EQ(replyBody(reply).substr(0, 13), "1#C24;5;3;14;");
    // The emulator records exactly the bytes received and sent on the wire, and clearWire empties
    // both records.
    EXPECT_EQ(emu.received(), frame("#c"));
    EXPECT_EQ(emu.sent(), reply);
    emu.clearWire();
    EXPECT_EQ(emu.received(), "");
    EXPECT_EQ(emu.sent(), "");
}

TEST(EmulatorProcess, ReceiptLandsOnThePaperFile) {
    Emulator emu;
    Line line(emu.device());
    line.write(frame("0$h") + frame("1$lMas\xA2o\r1.0000\rA/7.99/7.99/") +
               frame("0;0;1;0;0;0;0;1;0;0;1;0$yK\rJ\rN\r7.99/0/0/10.00/0/"));
    EXPECT_EQ(line.status(ENQ), 0x6D);  // answered after the three frames
    emu.sync();
    // The paper file is read only after sync, and paper() from the control channel must match it
    // byte for byte.
    const std::string paper = emu.paperFile();
    EXPECT_NE(paper.find("PARAGON FISKALNY nr 1"), std::string::npos) << paper;
    // The item name is printed in a different byte form from the single byte 0xA2 sent on the
    // wire.
    EXPECT_NE(paper.find("Mas\xC3\xB3o"), std::string::npos) << paper;
    EXPECT_EQ(emu.paper(), paper);
    EXPECT_EQ(emu.command("counters").substr(0, 9), "receipt=1");

    // A command without a reply: the paper is the only sign it was done.
    line.write(frame("0#i5.00/"));
    EXPECT_TRUE(emu.waitForPaper("WPLATA DO KASY"));
    // Only the 7.99 receipt and the 5.00 cash-in have changed the cash, which gives 12.99.
    EXPECT_EQ(emu.command("cash"), "12.99");
}

TEST(EmulatorProcess, FaultsFromTheCommandLine) {
    // A fault named on the command line is active from start; offline changes the DLE status byte.
    Emulator offline({.faults = {"offline"}});
    Line offlineLine(offline.device());
    EXPECT_EQ(offlineLine.status(DLE), 0x70);

    // "refuse=#c,9" makes #c fail with error 9, which a following #n reports in its reply body.
    Emulator refusing({.model = "vivo", .faults = {"refuse=#c,9"}});
    Line line(refusing.device());
    line.write(frame("#c"));
    // No reply frame: the next byte is already the answer to ENQ.
    EXPECT_EQ(line.status(ENQ), 0x69);
    line.write(frame("0#n"));
    EXPECT_EQ(replyBody(line.readFrame()), "1#N9");

    // An unknown model or fault name makes the constructor throw rather than start a process.
    EXPECT_THROW(Emulator({.model = "nonsense"}), EmulatorError);
    EXPECT_THROW(Emulator({.faults = {"nonsense"}}), EmulatorError);
}

TEST(EmulatorProcess, FaultsAtRunTimeThroughTheControlChannel) {
    Emulator emu;
    Line line(emu.device());
    // A fault set through the control channel applies to the very next query, and clearFaults
    // restores the normal DLE byte.
    emu.fault("paper-out");
    EXPECT_EQ(line.status(DLE), 0x76);
    emu.clearFaults();
    EXPECT_EQ(line.status(DLE), 0x74);
    // The garbage fault puts the bytes given in hex ahead of the next reply, so the ENQ answer
    // arrives third.
    emu.fault("garbage 4142");
    line.write(std::string(1, ENQ));
    EXPECT_EQ(line.readBytes(3), "AB\x6D");
    // rawCommand returns the error line as text, while command throws for an unknown command and
    // fault throws for refuse without arguments.
    EXPECT_EQ(emu.rawCommand("nonsense").substr(0, 4), "ERR ");
    EXPECT_THROW(emu.command("nonsense"), EmulatorError);
    EXPECT_THROW(emu.fault("refuse"), EmulatorError);
}

TEST(EmulatorProcess, PacedAndChunkedRepliesArriveWhole) {
    Emulator emu({.faults = {"chunks=5,2"}, .paceBaud = 9600});
    // The faults listing reports the chunking and the pacing from paceBaud together.
    EXPECT_EQ(emu.command("faults"), "chunks=5,2 pace=9600");
    Line line(emu.device());
    // Several frames at once: taken in at the line speed, each answered.
    line.write(frame("#v") + frame("23#s") + std::string(1, ENQ));
    const std::string version = line.readFrame();
    EXPECT_EQ(replyBody(version), "1#RPOSNET THERMAL/5.02 EMU");
    const std::string info = line.readFrame();
    EXPECT_EQ(replyBody(info).substr(0, 3), "1#X");
    EXPECT_EQ(line.readBytes(1), "\x6D");
    // The sent record holds the two frames and the status byte back to back in order, though they
    // went out in chunks.
    EXPECT_EQ(emu.sent(), version + info + "\x6D");
}

TEST(EmulatorProcess, ServesAgainAfterTheClientClosesTheLine) {
    Emulator emu;
    for (int round = 0; round < 3; ++round) {
        // Each round's Line closes the device at the end of the loop body, and the emulator must
        // accept the next open.
        Line line(emu.device());
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.status(ENQ), 0x6D) << "round " << round;
    }
    EXPECT_TRUE(emu.running());
    EXPECT_EQ(emu.command("ping"), "pong");
}

TEST(EmulatorProcess, HangupTakesTheDeviceAway) {
    Emulator emu;
    Line line(emu.device());
    EXPECT_EQ(line.status(ENQ), 0x6D);
    emu.command("hangup");
    // A condition that never holds makes fill read until the line ends or 5 s pass; ended() tells
    // which happened.
    line.fill([](const std::string&) { return false; }, 5s);
    EXPECT_TRUE(line.ended());
    // waitFor repeats the check until opening the device path fails.
    EXPECT_TRUE(emu.waitFor([&] { return !Line(emu.device()).isOpen(); }));
    EXPECT_EQ(emu.command("ping"), "pong");  // the control channel stays
}

TEST(EmulatorProcess, LinkIsMadeAndRemovedOnTermination) {
    // mkdtemp rewrites the XXXXXX in place, which is why dir.data() is passed; afterwards dir
    // holds the created path.
    std::string dir = "/tmp/ledgix-emu-link-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string link = dir + "/printer";
    {
        // --link makes a symlink to the pseudo-terminal, and wireLog makes the emulator write
        // wire.log in its directory.
        Emulator emu({.wireLog = true, .extraArgs = {"--link", link}});
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), emu.device());
        Line line(link);
        EXPECT_EQ(line.status(ENQ), 0x6D);
        std::string log;
        // The log is read again on each check until the transmitted status byte shows up; the
        // received ENQ entry is then looked for in that same text.
        EXPECT_TRUE(emu.waitFor([&] {
            std::ifstream file(emu.directory() + "/wire.log");
            log.assign(std::istreambuf_iterator<char>(file), {});
            return log.find("TX 6D") != std::string::npos;
        }));
        EXPECT_NE(log.find("RX 05  <ENQ>"), std::string::npos) << log;
        emu.stop();
        ASSERT_TRUE(emu.exitStatus());
        EXPECT_TRUE(WIFEXITED(*emu.exitStatus()) && WEXITSTATUS(*emu.exitStatus()) == 0);
        // symlink_status does not follow the link, so even a dangling link would still count as
        // existing.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
        EXPECT_FALSE(std::filesystem::exists(emu.directory() + "/control.sock"));
    }
    // Removed only after the emulator's scope has ended and it has been stopped.
    std::filesystem::remove_all(dir);
}

TEST(EmulatorProcess, QuitEndsTheProgram) {
    Emulator emu;
    EXPECT_EQ(emu.command("quit"), "bye");
    // After quit has answered, the process must exit with status 0. The control channel then
    // refuses further commands with EmulatorError.
    ASSERT_TRUE(emu.waitForExit());
    EXPECT_TRUE(WIFEXITED(*emu.exitStatus()) && WEXITSTATUS(*emu.exitStatus()) == 0);
    EXPECT_THROW(emu.command("ping"), EmulatorError);
}

TEST(EmulatorProcess, ExportedPortOpensThroughThePlatformSerialPort) {
    // The variable must start unset so the check after the block shows that the emulator's export
    // was undone.
    ASSERT_EQ(std::getenv("LEDGIX_COM57"), nullptr);
    {
        Emulator emu({.model = "vivo"});
        // After exportAsPort, serialDevicePath maps the name COM57 to the emulator's device.
        emu.exportAsPort(57);
        EXPECT_EQ(platform::serialDevicePath("COM57"), emu.device());

        std::mutex mutex;
        std::condition_variable arrived;
        std::string received;
        platform::SerialPort port;
        port.setPortName("COM57");
        // received is guarded by the mutex, which the test holds while waiting on the condition
        // variable.
        port.onReceive([&](std::string_view bytes) {
            std::lock_guard lock(mutex);
            received.append(bytes);
            arrived.notify_all();
        });
        port.open();
        port.write(frame("#v"));
        std::unique_lock lock(mutex);
        // Waits until the received bytes end with ESC '\', the end of a reply frame, or 10 s pass.
        EXPECT_TRUE(arrived.wait_for(lock, 10s, [&] {
            return received.size() >= 2 && received.substr(received.size() - 2) == "\x1b\\";
        }));
        EXPECT_EQ(replyBody(received), "1#ROPTIMUS VIVO/2.10 EMU");
        lock.unlock();
        port.close();
    }
    EXPECT_EQ(std::getenv("LEDGIX_COM57"), nullptr);  // restored
}

}  // namespace
}  // namespace emulator_test
