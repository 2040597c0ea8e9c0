/*
 * Tests SerialPort against pseudo-terminals standing in for serial devices, along with the
 * functions that map COM names to device paths and list ports. Each test exports LEDGIX_COM<n> to
 * point its own COM number at a device, and the fixture unsets those variables afterwards. A
 * static initializer lets this test program double as a helper process that opens one port and
 * exits. The in-use test runs that helper through /proc/self/exe. Received gathers handler output
 * under a mutex, so the test thread can wait for a byte count and check the order of bytes and
 * which thread delivered them.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/port_mapping.h"
#include "tests/platform_io/pseudo_terminal.h"

using namespace std::chrono_literals;
using platform::SerialPort;
using platform::SerialPortError;
using Reason = platform::SerialPortError::Reason;

// posix_spawn needs the environment passed explicitly; environ includes the port variable set just
// before spawning.
extern char** environ;

namespace {

// When this program is started as the helper of the "in use" test, it opens
// the port named in the variable, reports on standard output and exits
// before any test runs.
constexpr const char* kChildPortVariable = "LEDGIX_TEST_OPEN_PORT";
// The helper exits with 0 when it opened and closed the port.
constexpr int kChildOpened = 0;
// On a SerialPortError the helper exits with 10 plus the reason's numeric value, so the parent can
// compare the code with a Reason.
constexpr int kChildFailedBase = 10;

// Runs during static initialization, before the test framework starts, so a helper exits before
// any test. When the variable is unset, it returns 0 and the program runs its tests normally.
// std::_Exit ends the process without running atexit handlers or static destructors.
const int childMode = [] {
    const char* portName = std::getenv(kChildPortVariable);
    if (portName == nullptr) return 0;
    int code = kChildOpened;
    std::string report = "opened";
    try {
        SerialPort port;
        port.setPortName(portName);
        port.open();
        port.close();
    } catch (const SerialPortError& error) {
        code = kChildFailedBase + static_cast<int>(error.reason());
        report = error.what();
    }
    // Writes straight to descriptor 1, which the parent has redirected into its pipe.
    [[maybe_unused]] ssize_t ignored = ::write(1, report.data(), report.size());
    std::_Exit(code);
}();

struct ChildResult {
    int exitCode = -1;
    std::string output;
};

// Runs this program as a helper that opens `portName` in another process.
ChildResult openInAnotherProcess(const std::string& portName) {
    // The pipe carries the helper's standard output back to this process.
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the write end replaces standard output and the read end is closed, so the
    // child holds only the writing side.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    ::setenv(kChildPortVariable, portName.c_str(), 1);
    char program[] = "platform_io_tests";
    // Only argv[0] is passed, because the helper exits before it would look at any arguments.
    char* argv[] = {program, nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
    ::unsetenv(kChildPortVariable);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ChildResult result;
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls every 10 ms for up to 60 s. A helper that hangs is killed and then reaped, so no
    // zombie remains.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    ::close(out[0]);
    // exitCode stays -1 if the child was killed by a signal or never spawned.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// Marks the end of the thread it lives on: thread-local objects are
// destroyed as the thread exits, before a join of that thread returns.
struct ThreadEndMarker {
    // Null until a receive handler points it at a flag, so only threads that opted in report their
    // end.
    std::atomic<bool>* ended = nullptr;
    ~ThreadEndMarker() {
        if (ended != nullptr) ended->store(true);
    }
};
// thread_local gives each thread its own marker, destroyed as that thread exits.
thread_local ThreadEndMarker threadEnd;

// Collects what the receive handler delivers, and on which threads.
class Received {
  public:
    // Records the calling thread, so tests can check that every chunk came from one thread. It
    // also wakes waitForSize.
    void add(std::string_view bytes) {
        std::lock_guard lock(mutex_);
        bytes_.append(bytes);
        threads_.insert(std::this_thread::get_id());
        ++chunks_;
        changed_.notify_all();
    }
    // Returns false if fewer than size bytes have arrived when bound runs out.
    bool waitForSize(std::size_t size, std::chrono::milliseconds bound = 10s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return bytes_.size() >= size; });
    }
    std::string bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    std::set<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string bytes_;
    std::set<std::thread::id> threads_;
    int chunks_ = 0;
};

// Every byte value the receiving line passes on: XON and XOFF are flow
// control on this line and never reach the handler.
std::string dataBytes(std::size_t count) {
    // Byte values cycle from 0 to 255, and the two flow-control values are skipped. dataBytes(254)
    // is therefore exactly one cycle without those two.
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < count; ++i) {
        const char byte = static_cast<char>(i % 256);
        if (byte != '\x11' && byte != '\x13') bytes += byte;
    }
    return bytes;
}

// Checks the condition at once and then every 5 ms. It returns false after the bound only if the
// condition never held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Each test names its own ports (distinct numbers), so tests run in
// parallel processes without sharing a device.
class SerialPortTest : public ::testing::Test {
  protected:
    // Unsets every variable the test exported, so later tests in the same process never see a
    // stale mapping.
    void TearDown() override {
        for (const auto& variable : variables_) ::unsetenv(variable.c_str());
    }

    // Exports LEDGIX_COM<number> and returns the matching "COM<number>" name to give setPortName.
    std::string exportDevice(int number, const std::string& device) {
        const std::string variable = "LEDGIX_COM" + std::to_string(number);
        ::setenv(variable.c_str(), device.c_str(), 1);
        variables_.push_back(variable);
        return "COM" + std::to_string(number);
    }

    // A port on the slave side of `terminal`, delivering into `received`.
    std::unique_ptr<SerialPort> portOn(int number, const PseudoTerminal& terminal,
                                       Received* received = nullptr) {
        auto port = std::make_unique<SerialPort>();
        // The returned port is not yet open. The handler is installed first, so no received byte
        // can arrive before it is in place.
        port->setPortName(exportDevice(number, terminal.slavePath()));
        if (received != nullptr) {
            port->onReceive([received](std::string_view bytes) { received->add(bytes); });
        }
        return port;
    }

    std::vector<std::string> variables_;
};

// The expected mapping: COMn, in any letter case, maps to /dev/ttyS(n-1) for n from 1 to 255, so
// COM255 gives /dev/ttyS254. A non-empty override replaces that path; an empty one is ignored. A
// leading zero, missing digits, trailing characters, a space, a sign, another prefix or a path all
// give "". The unsets keep variables from the host environment out of the expectations.
TEST_F(SerialPortTest, DevicePathFollowsTheComName) {
    ::unsetenv("LEDGIX_COM1");
    ::unsetenv("LEDGIX_COM12");
    ::unsetenv("LEDGIX_COM255");
    exportDevice(201, "/dev/pts/77");
    exportDevice(202, "");
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com12", "/dev/ttyS11"},
        {"Com255", "/dev/ttyS254"},
        {"COM201", "/dev/pts/77"},
        {"COM202", "/dev/ttyS201"},
        {"COM0", ""},
        {"COM256", ""},
        {"COM01", ""},
        {"COM", ""},
        {"COM1x", ""},
        {" COM1", ""},
        {"COM-1", ""},
        {"LPT1", ""},
        {"", ""},
        {"/dev/ttyS0", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::serialDevicePath(c.name), c.path) << c.name;
    }
}

// The mapping file has CRLF endings, lower-case names, spaces around "=", comment lines starting
// with "#" or ";", and a line with no "=". COM222 is only in a comment, so it falls back to the
// default path. An override in the environment wins over the file.
TEST_F(SerialPortTest, SystemWideMappingNamesDevicesAndTheEnvironmentOverridesIt) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("ledgix-ports-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(file) << "# USB adapters\r\n"
                           "com221 = /dev/serial/by-id/usb-adapter-0\r\n"
                           "; COM222=/dev/commented\n"
                           "COM223=/dev/ttyUSB3\n"
                           "garbage line\n";
    ::setenv("LEDGIX_SERIAL_PORTS_FILE", file.c_str(), 1);
    exportDevice(223, "/dev/pts/99");
    EXPECT_EQ(platform::serialDevicePath("COM221"), "/dev/serial/by-id/usb-adapter-0");
    EXPECT_EQ(platform::serialDevicePath("COM222"), "/dev/ttyS221");
    EXPECT_EQ(platform::serialDevicePath("COM223"), "/dev/pts/99") << "the environment wins";
    ::setenv("LEDGIX_SERIAL_PORTS_FILE", "/no/such/file", 1);
    // With the variable pointing at a file that does not exist, COM221 falls back to its default
    // /dev/ttyS220.
    EXPECT_EQ(platform::serialDevicePath("COM221"), "/dev/ttyS220");
    ::unsetenv("LEDGIX_SERIAL_PORTS_FILE");
    std::filesystem::remove(file);
}

// A udev rule's stable name: /dev/ledgix/COMn, only while it exists.
TEST_F(SerialPortTest, StableNamesAreTheUdevLinksThatExist) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ledgix-dev-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PseudoTerminal terminal;
    // COM4 links to a live pseudo-terminal slave and COM5 to nothing. The result for COM4 is the
    // link path, not the link's target.
    std::filesystem::create_symlink(terminal.slavePath(), dir / "COM4");
    std::filesystem::create_symlink("/no/such/device", dir / "COM5");
    EXPECT_EQ(platform::stableNamedDevice(4, dir), (dir / "COM4").string());
    EXPECT_EQ(platform::stableNamedDevice(5, dir), "") << "a dangling link";
    EXPECT_EQ(platform::stableNamedDevice(6, dir), "");
    EXPECT_EQ(platform::stableNamedDevice(4, dir / "missing"), "");
    std::filesystem::remove_all(dir);
}

// Only overrides that name character devices are listed: the pseudo-terminal slave and /dev/null
// are, while a regular file and a missing path are not. Ports from the host may also appear, so
// the test checks membership and order rather than the whole list.
TEST_F(SerialPortTest, ListHoldsOverridesThatAreCharacterDevicesInNumberOrder) {
    PseudoTerminal terminal;
    const auto regular = std::filesystem::temp_directory_path() /
                         ("ledgix-port-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(regular) << "not a device";
    exportDevice(211, terminal.slavePath());
    exportDevice(209, "/dev/null");
    exportDevice(210, regular.string());
    exportDevice(212, "/no/such/device");

    const auto ports = platform::listSerialPorts();
    std::filesystem::remove(regular);

    const auto has = [&](const std::string& name) {
        return std::find(ports.begin(), ports.end(), name) != ports.end();
    };
    EXPECT_TRUE(has("COM211"));
    EXPECT_TRUE(has("COM209"));
    EXPECT_FALSE(has("COM210")) << "a regular file is no port";
    EXPECT_FALSE(has("COM212")) << "a missing device is no port";
    std::vector<int> numbers;
    // substr(3) drops "COM", so the numeric order of the names can be checked.
    for (const auto& name : ports) numbers.push_back(std::stoi(name.substr(3)));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}

// The settings expected after open: 9600 baud both ways, eight data bits, no parity, one stop bit,
// no hardware flow control, and XON/XOFF in both directions. Input is raw, with no CR/NL
// translation, stripping or restart on any character. There is no canonical mode, echo or signals,
// and no output processing.
TEST_F(SerialPortTest, OpenSetsTheLineUp) {
    PseudoTerminal terminal;
    auto port = portOn(213, terminal);
    port->open();
    ASSERT_TRUE(port->isOpen());
    EXPECT_TRUE(port->isConnected());
    EXPECT_EQ(port->devicePath(), terminal.slavePath());

    // The master side reports the slave's settings.
    termios line{};
    ASSERT_EQ(::tcgetattr(terminal.master(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), B9600);
    EXPECT_EQ(cfgetispeed(&line), B9600);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXANY), 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortTest, WrittenBytesArriveUnchanged) {
    PseudoTerminal terminal;
    auto port = portOn(214, terminal);
    port->open();
    std::string every;
    // Every byte value, NUL and the flow-control bytes included, must reach the far end unchanged.
    for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
    port->write(every);
    EXPECT_EQ(terminal.read(every.size()), every);
    // An empty write is expected to return without throwing.
    port->write("");
}

TEST_F(SerialPortTest, LongWriteIsCompleteWhenTheFarEndReadsSlowly) {
    PseudoTerminal terminal;
    auto port = portOn(215, terminal);
    port->open();
    // Far more than the line buffers hold: the write must wait and resume.
    const std::string block = dataBytes(300000);
    std::string arrived;
    // The reader drains the master for up to 60 s. The write fills the line buffers, must wait,
    // and goes on as the reader frees space.
    std::thread reader([&] { arrived = terminal.read(block.size(), 60s); });
    EXPECT_NO_THROW(port->write(block));
    reader.join();
    EXPECT_EQ(arrived.size(), block.size());
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both 300000-byte strings.
    EXPECT_TRUE(arrived == block);
}

TEST_F(SerialPortTest, WriteToAStalledLineGivesUpAfterItsTimeOut) {
    PseudoTerminal terminal;
    auto port = portOn(216, terminal);
    // The timeout is set before open. 4 MiB with no reader fills the line, so write must give up
    // after about 100 ms with TimedOut.
    port->setWriteTimeout(100ms);
    port->open();
    try {
        port->write(std::string(4 << 20, 'x'));
        FAIL() << "a write nobody reads must end";
    } catch (const SerialPortError& error) {
        EXPECT_EQ(error.reason(), Reason::TimedOut);
        EXPECT_NE(std::string(error.what()).find("timed out"), std::string::npos) << error.what();
    }
    // A time-out leaves the port connected, unlike a vanished device.
    EXPECT_TRUE(port->isConnected());
}

TEST_F(SerialPortTest, ReceivedBytesReachTheHandlerOnThePortThreadInOrder) {
    PseudoTerminal terminal;
    Received received;
    auto port = portOn(217, terminal, &received);
    port->open();

    const std::string whole = dataBytes(254);
    ASSERT_TRUE(terminal.write(whole));
    ASSERT_TRUE(received.waitForSize(whole.size()));
    EXPECT_EQ(received.bytes(), whole);

    // Many small writes: still every byte, in order.
    const std::string pieces = dataBytes(3000);
    // The step equals the piece length, so the pieces cover the data without gaps. at=0 takes 1
    // byte, at=1 takes 2, at=3 takes 1, at=4 takes 2, and so on, alternating.
    for (std::size_t at = 0; at < pieces.size(); at += 1 + at % 3) {
        ASSERT_TRUE(terminal.write(pieces.substr(at, 1 + at % 3)));
    }
    ASSERT_TRUE(received.waitForSize(whole.size() + pieces.size()));
    EXPECT_TRUE(received.bytes() == whole + pieces);

    const auto threads = received.threads();
    // Exactly one delivering thread, and not the test thread, shows that the port delivers on its
    // own thread.
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

// Each byte is written only after the previous one has been delivered, so each arrives in its own
// call. The handler then throws on the first and third calls, and reception must still go on with
// the port connected.
TEST_F(SerialPortTest, HandlerFailureDoesNotStopReception) {
    PseudoTerminal terminal;
    Received received;
    auto port = portOn(218, terminal);
    std::atomic<int> calls{0};
    port->onReceive([&](std::string_view bytes) {
        received.add(bytes);
        if (++calls % 2 == 1) throw std::runtime_error("handler failure");
    });
    port->open();
    ASSERT_TRUE(terminal.write("a"));
    ASSERT_TRUE(received.waitForSize(1));
    ASSERT_TRUE(terminal.write("b"));
    ASSERT_TRUE(received.waitForSize(2));
    ASSERT_TRUE(terminal.write("c"));
    ASSERT_TRUE(received.waitForSize(3));
    EXPECT_EQ(received.bytes(), "abc");
    EXPECT_TRUE(port->isConnected());
}

// One case of a failing open. inMessage lists the substrings expected in the error's what() text.
struct OpenFailure {
    const char* label;
    const char* portName;  // nullptr: "COM<number>" with the device below
    const char* device;    // exported as LEDGIX_COM<number>; "*file": a regular file
    Reason reason;
    std::vector<std::string> inMessage;
};

TEST_F(SerialPortTest, OpenRefusesWhatIsNoSerialPort) {
    const auto regular = std::filesystem::temp_directory_path() /
                         ("ledgix-plain-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(regular) << "plain file";
    // All cases use COM219. A missing device gives NotFound with the system's text. /dev/null and
    // a regular file exist but give NotSerial. Names that are not COM names give BadName, and
    // their messages need no device path.
    const OpenFailure cases[] = {
        {"missing device",
         nullptr,
         "/no/such/device",
         Reason::NotFound,
         {"COM219", "/no/such/device", "No such file or directory"}},
        {"null device",
         nullptr,
         "/dev/null",
         Reason::NotSerial,
         {"COM219", "/dev/null", "not a serial port"}},
        {"regular file",
         nullptr,
         "*file",
         Reason::NotSerial,
         {"COM219", regular.string(), "not a serial port"}},
        {"printer port name", "LPT1", nullptr, Reason::BadName, {"LPT1", "not a serial port name"}},
        {"port zero", "COM0", nullptr, Reason::BadName, {"COM0", "not a serial port name"}},
        {"empty name", "", nullptr, Reason::BadName, {"not a serial port name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SerialPort port;
        int notified = 0;
        // Both notifiers add to one counter, so the checks below show that neither the after-open
        // nor the after-close handler runs for a failed open.
        port.onAfterOpen([&] { ++notified; });
        port.onAfterClose([&] { ++notified; });
        if (c.portName != nullptr) {
            port.setPortName(c.portName);
        } else {
            const std::string device =
                std::string(c.device) == "*file" ? regular.string() : c.device;
            port.setPortName(exportDevice(219, device));
        }
        try {
            port.open();
            ADD_FAILURE() << "opened";
        } catch (const SerialPortError& error) {
            EXPECT_EQ(error.reason(), c.reason);
            for (const auto& part : c.inMessage) {
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
                    << error.what() << " lacks " << part;
            }
        }
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.isConnected());
        EXPECT_TRUE(port.devicePath().empty());
        EXPECT_EQ(notified, 0);
        port.close();
        EXPECT_EQ(notified, 0) << "closing a port that never opened notifies nobody";
    }
    std::filesystem::remove(regular);
}

TEST_F(SerialPortTest, PortOpenElsewhereIsInUse) {
    PseudoTerminal terminal;
    auto port = portOn(220, terminal);
    port->open();

    const ChildResult child = openInAnotherProcess(port->portName());
    // The helper's exit code carries the reason, so the other process's failure must be InUse. Its
    // message must say "in use" and name the device path.
    EXPECT_EQ(child.exitCode, kChildFailedBase + static_cast<int>(Reason::InUse)) << child.output;
    EXPECT_NE(child.output.find("in use"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find(terminal.slavePath()), std::string::npos) << child.output;

    // A second object in this same process is also expected to be refused with InUse.
    SerialPort second;
    second.setPortName(port->portName());
    try {
        second.open();
        ADD_FAILURE() << "a second port object opened the same device";
    } catch (const SerialPortError& error) {
        EXPECT_EQ(error.reason(), Reason::InUse) << error.what();
    }

    // Closing gives the device up.
    port->close();
    // Once the port is closed, the helper opens the device and exits with kChildOpened.
    const ChildResult after = openInAnotherProcess(port->portName());
    EXPECT_EQ(after.exitCode, kChildOpened) << after.output;
}

TEST_F(SerialPortTest, VanishedDeviceEndsReceptionAndLaterWritesFail) {
    PseudoTerminal terminal;
    Received received;
    auto port = portOn(221, terminal, &received);
    int closed = 0;
    port->onAfterClose([&] { ++closed; });
    port->open();
    ASSERT_TRUE(terminal.write("ok"));
    ASSERT_TRUE(received.waitForSize(2));

    // Closing the master makes the device vanish. The port must notice on its own that it is no
    // longer connected, yet stay open until close is called.
    terminal.closeMaster();
    ASSERT_TRUE(waitUntil([&] { return !port->isConnected(); }));
    EXPECT_TRUE(port->isOpen());
    try {
        port->write("more");
        FAIL() << "writing to a vanished device succeeded";
    } catch (const SerialPortError& error) {
        // The write fails with Disconnected, and its message names the COM name.
        EXPECT_EQ(error.reason(), Reason::Disconnected) << error.what();
        EXPECT_NE(std::string(error.what()).find("COM221"), std::string::npos) << error.what();
    }
    port->close();
    port->close();
    EXPECT_FALSE(port->isOpen());
    // Two closes give one after-close notification. Writing after close still throws.
    EXPECT_EQ(closed, 1);
    EXPECT_THROW(port->write("x"), SerialPortError);
}

TEST_F(SerialPortTest, OpenAndCloseNotifyOnceEach) {
    PseudoTerminal terminal;
    auto port = portOn(222, terminal);
    int opened = 0, closed = 0;
    // connectedAtClose starts true, so a false value shows that the handler ran and saw the port
    // disconnected.
    bool connectedAtOpen = false, connectedAtClose = true;
    port->onAfterOpen([&] {
        ++opened;
        connectedAtOpen = port->isConnected();
    });
    port->onAfterClose([&] {
        ++closed;
        connectedAtClose = port->isConnected();
    });
    port->open();
    // A second open of an open port is ignored, with no second notification.
    port->open();
    EXPECT_EQ(opened, 1) << "opening an open port does nothing";
    EXPECT_TRUE(connectedAtOpen);
    port->close();
    port->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(connectedAtClose);
    EXPECT_THROW(port->write("x"), SerialPortError);

    // The same object opens again.
    port->open();
    EXPECT_EQ(opened, 2);
    port->write("again");
    EXPECT_EQ(terminal.read(5), "again");
    port->close();
    EXPECT_EQ(closed, 2);
}

// An exception from the after-open handler comes out of open. The port must end up closed, without
// an after-close notification, and must release the device so a later open works.
TEST_F(SerialPortTest, FailingAfterOpenHandlerLeavesThePortClosed) {
    PseudoTerminal terminal;
    auto port = portOn(226, terminal);
    bool fail = true;
    int closed = 0;
    port->onAfterOpen([&] {
        if (fail) throw std::runtime_error("after-open failed");
    });
    port->onAfterClose([&] { ++closed; });
    // open is expected to pass on the handler's own std::runtime_error rather than a
    // SerialPortError.
    EXPECT_THROW(port->open(), std::runtime_error);
    EXPECT_FALSE(port->isOpen());
    EXPECT_FALSE(port->isConnected());
    EXPECT_EQ(closed, 0);
    // The device was given up: it opens again.
    fail = false;
    port->open();
    EXPECT_TRUE(port->isConnected());
    port->write("z");
    EXPECT_EQ(terminal.read(1), "z");
}

TEST_F(SerialPortTest, CloseFromTheReceiveHandler) {
    PseudoTerminal terminal;
    auto port = portOn(223, terminal);
    std::mutex mutex;
    std::condition_variable done;
    int closed = 0;
    // Closing from inside the port's own receive handler must not deadlock. The condition variable
    // lets the test thread wait for the close done there.
    port->onReceive([&](std::string_view) { port->close(); });
    port->onAfterClose([&] {
        std::lock_guard lock(mutex);
        ++closed;
        done.notify_all();
    });
    port->open();
    ASSERT_TRUE(terminal.write("bye"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, 10s, [&] { return closed > 0; }));
    }
    EXPECT_FALSE(port->isOpen());
    // A further close from the test thread gives no second notification.
    port->close();
    EXPECT_EQ(closed, 1);
    // Destroying the object right away is safe: the ending thread keeps its own state.
    port.reset();
}

// The handler blocks inside the port's thread until release is set about 100 ms later.
// port.reset() must therefore wait both for the handler and for that thread to end. threadEnded
// being true right after reset shows that it did.
TEST_F(SerialPortTest, DestroyingAnOpenPortWaitsForItsThread) {
    PseudoTerminal terminal;
    platform::ManualResetEvent inHandler, release;
    std::atomic<bool> threadEnded{false};
    auto port = portOn(224, terminal);
    port->onReceive([&](std::string_view) {
        // The handler runs on the port's thread, so this sets that thread's marker, whose
        // destructor sets threadEnded as the thread exits.
        threadEnd.ended = &threadEnded;
        inHandler.set();
        release.waitFor(10s);
    });
    port->open();
    ASSERT_TRUE(terminal.write("x"));
    ASSERT_TRUE(inHandler.waitFor(10s));
    // The handler is still busy while the port is destroyed: destruction
    // must wait for it and for the thread's end.
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        release.set();
    });
    // reset runs while the handler is still blocked. The releaser thread is what lets it finish.
    port.reset();
    EXPECT_TRUE(threadEnded.load()) << "the receive thread outlived its port";
    releaser.join();
}

TEST_F(SerialPortTest, PurgeAndWriteOnAClosedPort) {
    SerialPort port;
    port.setPortName("COM225");
    // Purging a port that was never opened is expected not to throw.
    port.purge(true, true);
    try {
        port.write("x");
        FAIL() << "wrote to a closed port";
    } catch (const SerialPortError& error) {
        // A write before any open fails with NotOpen, and the message names the port.
        EXPECT_EQ(error.reason(), Reason::NotOpen);
        EXPECT_NE(std::string(error.what()).find("COM225"), std::string::npos);
    }
}

}  // namespace
