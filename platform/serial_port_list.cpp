/*
 * Narrows the serial port names to those backed by hardware and tells what would stand in the way
 * of opening one. systemSerialPorts resolves each name from listSerialPorts, and only names whose
 * device is, or links to, a ttyS node go through isRealUart; others pass unchecked.
 * probeSerialPort opens the resolved device once, tries the same flock the ports take, and
 * classifies the outcome.
 */
#include "platform/serial_port_list.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/serial_port.h"

namespace platform {
namespace {

bool isTtySName(const std::string& name) {
    // Needs "ttyS" plus at least one digit and nothing else: "ttyS0" and "ttyS12" pass, "ttyS" and
    // "ttyS1a" do not.
    if (name.size() < 5 || name.compare(0, 4, "ttyS") != 0) return false;
    for (size_t i = 4; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The ttyS name behind a device path, as given or once links are resolved;
// empty when it is no ttyS node.
std::string ttySNameOf(const std::string& devicePath) {
    const std::filesystem::path given(devicePath);
    if (isTtySName(given.filename().string())) return given.filename().string();
    std::error_code ec;
    // canonical resolves links, so a stable name such as /dev/ledgix/COM1 pointing at /dev/ttyS0
    // yields "ttyS0"; a missing path sets ec and gives empty.
    const auto real = std::filesystem::canonical(given, ec);
    if (!ec && isTtySName(real.filename().string())) return real.filename().string();
    return {};
}

std::string groupName(gid_t gid) {
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    // A failed lookup, including one whose entry does not fit the 4096-byte buffer, gives the
    // numeric group id as text instead.
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::to_string(gid);
    return found->gr_name;
}

}  // namespace

bool isRealUart(const std::string& devicePath, const std::string& ttyName,
                const SerialPortListOptions& options) {
    const std::filesystem::path sys = std::filesystem::path(options.sysClassTty) / ttyName;
    if (std::ifstream type(sys / "type"); type) {
        int uart = -1;
        // Unreadable or non-numeric text falls through to the next check rather than deciding.
        if (type >> uart) return uart != PORT_UNKNOWN;
    }
    if (options.askDevice) {
        // The open can be refused, for example when the device is in use or not permitted, which
        // also falls through to the device entry.
        const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct serial_struct info {};
            const bool asked = ::ioctl(fd, TIOCGSERIAL, &info) == 0;
            ::close(fd);
            if (asked) return info.type != PORT_UNKNOWN;
        }
    }
    std::error_code ec;
    return std::filesystem::exists(sys / "device", ec);
}

std::vector<std::string> systemSerialPorts(const SerialPortListOptions& options) {
    std::vector<std::string> ports;
    for (const std::string& name : listSerialPorts()) {
        const std::string device = serialDevicePath(name);
        const std::string ttyS = ttySNameOf(device);
        // ttyUSB and other non-ttyS devices are kept without a UART check.
        if (!ttyS.empty() && !isRealUart(device, ttyS, options)) continue;
        ports.push_back(name);
    }
    return ports;
}

SerialPortProbe probeSerialPort(const std::string& portName) {
    SerialPortProbe probe;
    probe.device = serialDevicePath(portName);
    if (probe.device.empty()) {
        probe.detail = "not a serial port name";
        return probe;
    }
    const int fd = ::open(probe.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        probe.detail = std::system_category().message(error);
        // Errors not listed leave access at Failed, with detail holding the system's text.
        switch (error) {
            case EBUSY:  // TIOCEXCL: another program opened it exclusively
                probe.access = SerialPortProbe::Access::InUse;
                break;
            case EACCES:
            case EPERM: {
                probe.access = SerialPortProbe::Access::NoPermission;
                struct stat info {};
                // group stays empty when stat fails.
                if (::stat(probe.device.c_str(), &info) == 0) probe.group = groupName(info.st_gid);
                break;
            }
            case ENOENT:
            case ENODEV:
            case ENXIO:
            case ENOTDIR:
                probe.access = SerialPortProbe::Access::Missing;
                break;
            default:
                break;
        }
        return probe;
    }
    // The lock every port of the suite takes keeps out other processes even
    // where TIOCEXCL does not (root).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Only EWOULDBLOCK counts as in use; any other flock failure still reports Available, with
        // detail left empty.
        probe.access = SerialPortProbe::Access::InUse;
        probe.detail = std::system_category().message(EBUSY);
    } else {
        probe.access = SerialPortProbe::Access::Available;
    }
    ::close(fd);  // closing releases the lock
    return probe;
}

}  // namespace platform
