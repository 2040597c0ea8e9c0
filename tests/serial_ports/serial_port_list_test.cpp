// The configuration dialog's port list and its probe, on pseudo-terminals.
#include "platform/serial_port_list.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/serial_port.h"
#include "tests/platform_io/pseudo_terminal.h"
#include "tests/support/environment.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Access = platform::SerialPortProbe::Access;

using Environment = test_support::ScopedEnvironment;

// Nine names are set up, COM201 to COM209, and five are expected back. COM202 leads to no file.
// COM204's variable points nowhere and overrides the file. COM206 and COM207 are ttyS links that
// the sys tree does not back as a UART.
TEST(SerialPortList, OffersTheNamesThatResolveToADeviceAndTtySOnlyWithAUart) {
    test_support::TempDir scratch;
    // Pseudo-terminal a serves COM201 and b serves the mapping file. The links use c to g.
    PseudoTerminal a, b, c, d, e, f, g;
    const fs::path sys = scratch / "sys";
    // Device nodes named ttySn (links to pseudo-terminals) and what the
    // kernel says about each.
    auto ttyS = [&](const std::string& name, const PseudoTerminal& t) {
        // The link's own name, not its target, is what the ttyS rule and the sys tree go by.
        fs::create_symlink(t.slavePath(), scratch / name);
        fs::create_directories(sys / name);
        return (scratch / name).string();
    };
    const std::string uart = ttyS("ttyS204", c);
    // A nonzero type makes the link count as a UART, so COM205 is expected in the list.
    test_support::writeBytes(sys / "ttyS204" / "type", "4\n");  // 16550A
    const std::string noUart = ttyS("ttyS205", d);
    // A type of 0 keeps COM206 out of the list.
    test_support::writeBytes(sys / "ttyS205" / "type", "0\n");  // PORT_UNKNOWN
    // With neither a type file nor a device directory, COM207 is left out.
    const std::string unknown = ttyS("ttyS206", e);             // nothing reported
    const std::string withDevice = ttyS("ttyS207", f);
    // A device directory alone is enough, so COM208 is listed although it has no type file.
    fs::create_directories(sys / "ttyS207" / "device");
    const std::string mappedUart = ttyS("ttyS208", g);
    test_support::writeBytes(sys / "ttyS208" / "type", "4\n");

    const fs::path mapping = scratch / "serial-ports.conf";
    // The file uses CRLF endings, has a comment line, and allows spaces around '='. COM203 is
    // listed from it, and COM209 reaches a ttyS link that has a UART type.
    test_support::writeBytes(mapping, "# ports\r\nCOM203 = " + b.slavePath() + "\r\nCOM204=" +
                                          b.slavePath() + "\r\nCOM209=" + mappedUart + "\r\n");
    Environment env;
    env.set("LEDGIX_SERIAL_PORTS_FILE", mapping.string());
    env.set("LEDGIX_COM201", a.slavePath());
    // The path does not exist, so COM202 is not offered.
    env.set("LEDGIX_COM202", (scratch / "missing").string());
    env.set("LEDGIX_COM204", "/no/such/device");  // the variable wins over the file
    env.set("LEDGIX_COM205", uart);
    env.set("LEDGIX_COM206", noUart);
    env.set("LEDGIX_COM207", unknown);
    env.set("LEDGIX_COM208", withDevice);

    platform::SerialPortListOptions options;
    options.sysClassTty = sys.string();
    // askDevice is off, so the expected verdicts follow the type files and device directories
    // written above.
    options.askDevice = false;
    const auto ports = platform::systemSerialPorts(options);
    std::vector<std::string> ours;
    // Only COM200 to COM219 are kept, so real ports on the machine do not change the comparison.
    for (const auto& p : ports)
        if (p.size() == 6 && p.compare(0, 4, "COM2") == 0 && p[4] >= '0' && p[4] <= '1')
            ours.push_back(p);
    EXPECT_EQ(ours, (std::vector<std::string>{"COM201", "COM203", "COM205", "COM208", "COM209"}));
    std::vector<int> numbers;
    // Sorting is by the number after "COM", so COM9 comes before COM10 even though a string sort
    // would reverse them.
    for (const auto& p : ports) numbers.push_back(std::stoi(p.substr(3)));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}

TEST(SerialPortList, APseudoTerminalNamedTtySIsNoUart) {
    // TIOCGSERIAL: a pseudo-terminal does not answer it, and no /sys entry
    // speaks for it.
    test_support::TempDir scratch;
    PseudoTerminal t;
    platform::SerialPortListOptions options;
    options.sysClassTty = (scratch / "sys").string();
    // There is no sys entry, so the pseudo-terminal is not taken for a UART.
    EXPECT_FALSE(platform::isRealUart(t.slavePath(), "ttyS230", options));
    // A device directory under the name is enough to turn the answer to true, even for the same
    // pseudo-terminal.
    fs::create_directories(scratch / "sys" / "ttyS230" / "device");
    EXPECT_TRUE(platform::isRealUart(t.slavePath(), "ttyS230", options));
}

// Runs the probe in a child process as an ordinary user (nobody, when this
// runs as root): access code and group, as "code group".
std::string probeAsOrdinaryUser(const std::string& portName) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    // The child writes its result to the pipe, and the parent reads it to end of file.
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Supplementary groups and the group id are dropped before the user id, because after
        // setuid the process can no longer change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            // "skip" tells the parent that the test cannot run. The exit status is never looked
            // at.
            [[maybe_unused]] ssize_t n = ::write(pipeFds[1], "skip", 4);
            // std::_Exit leaves the forked copy of the test runner without running exit handlers
            // or destructors.
            std::_Exit(3);
        }
        const auto probe = platform::probeSerialPort(portName);
        const std::string out = std::to_string(static_cast<int>(probe.access)) + " " + probe.group;
        [[maybe_unused]] ssize_t n = ::write(pipeFds[1], out.data(), out.size());
        std::_Exit(0);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buf[256];
    // End of file arrives only once the child's write end is closed. The parent closed its own
    // copy first, so the read does not block forever.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    ::close(pipeFds[0]);
    // waitpid reaps the child. Its status is not checked.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// This builds the same "code group" text the child writes. With no group it ends in a bare space,
// as a probe with an empty group does.
std::string code(Access access, const std::string& group = "") {
    return std::to_string(static_cast<int>(access)) + " " + group;
}

TEST(SerialPortProbe, TellsInUseFromNoPermission) {
    PseudoTerminal free, held, closed;
    Environment env;
    env.set("LEDGIX_COM231", free.slavePath());
    env.set("LEDGIX_COM232", held.slavePath());
    env.set("LEDGIX_COM233", closed.slavePath());
    env.set("LEDGIX_COM234", "/no/such/device");

    // The port name resolves through LEDGIX_COM231 to the pseudo-terminal's slave path.
    auto probe = platform::probeSerialPort("COM231");
    EXPECT_EQ(probe.access, Access::Available);
    EXPECT_EQ(probe.device, free.slavePath());

    // Held by a port of the suite (exclusive: its lock and TIOCEXCL).
    platform::SerialPort port;
    port.setPortName("COM232");
    // COM232 is opened by name through its environment variable.
    port.open();
    EXPECT_EQ(platform::probeSerialPort("COM232").access, Access::InUse);
    ::chmod(held.slavePath().c_str(), 0666);  // anybody may open it, but it is held
    // Even with mode 0666, the held device is reported InUse to another user, not NoPermission.
    const std::string asUser = probeAsOrdinaryUser("COM232");
    if (asUser == "skip") GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(asUser, code(Access::InUse));
    port.close();
    // Once the port is closed, the same device is Available again.
    EXPECT_EQ(platform::probeSerialPort("COM232").access, Access::Available);

    // No permission: the device's group is named.
    ::chmod(closed.slavePath().c_str(), 0);
    // The probe reports the device's group. It is read here to build the expected text.
    struct stat info {};
    ASSERT_EQ(::stat(closed.slavePath().c_str(), &info), 0);
    const struct group* g = ::getgrgid(info.st_gid);
    // If the group id has no name, the number is used as the text instead.
    const std::string group = g != nullptr ? g->gr_name : std::to_string(info.st_gid);
    EXPECT_EQ(probeAsOrdinaryUser("COM233"), code(Access::NoPermission, group));

    // A name whose variable leads to no file is Missing.
    probe = platform::probeSerialPort("COM234");
    EXPECT_EQ(probe.access, Access::Missing);
    // A name that is not a COM port fails, and no device path is filled in.
    probe = platform::probeSerialPort("LPT1");
    EXPECT_EQ(probe.access, Access::Failed);
    EXPECT_EQ(probe.device, "");
}

}  // namespace
