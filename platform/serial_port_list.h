// The serial ports a user is offered (the configuration dialog's port list)
// and what stands in the way of opening one.
//
// A port is offered when its "COMn" name resolves (serialDevicePath: the
// LEDGIX_COMn variable, the mapping file, else /dev/ttyS<n-1>) to an existing
// character device; a /dev/ttyS node counts only where the kernel reports a
// UART behind it, since the kernel creates ttyS nodes for ports that have no
// hardware. The kernel's report is read from /sys/class/tty/ttySn/type (the
// UART type, 0 for none); where that file cannot be read, from TIOCGSERIAL on
// the device; failing both, a /sys/class/tty/ttySn/device entry counts.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SerialPortListOptions {
    std::string sysClassTty = "/sys/class/tty";
    // Whether the device itself may be asked (TIOCGSERIAL opens it).
    bool askDevice = true;
};

// The offered "COMn" names, in number order.
std::vector<std::string> systemSerialPorts(const SerialPortListOptions& options = {});

// Whether the device (a ttyS node named `ttyName`, "ttyS0") has a UART behind it.
bool isRealUart(const std::string& devicePath, const std::string& ttyName,
                const SerialPortListOptions& options = {});

// What opening the port would meet, without keeping it open.
struct SerialPortProbe {
    enum class Access {
        Available,     // it opens and nobody else holds it
        InUse,         // another program holds it (the exclusive open is refused)
        NoPermission,  // the user may not open the device: see `group`
        Missing,       // no such device
        Failed,        // anything else: see `detail`
    };
    Access access = Access::Failed;
    std::string device;  // the device the name resolved to
    std::string group;   // NoPermission: the device's group ("dialout"), or empty
    std::string detail;  // the system's text for the failure
};

SerialPortProbe probeSerialPort(const std::string& portName);

}  // namespace platform
