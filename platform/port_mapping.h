// The persistent, system-wide mapping of "COMn" names to devices, for ports
// that are not /dev/ttyS<n-1> (USB adapters): one "COMn=/dev/..." line each in
// /etc/ledgix/serial-ports.conf ('#' or ';' starts a comment). The file's place
// can be changed with LEDGIX_SERIAL_PORTS_FILE.
#pragma once

#include <string>

namespace platform {

inline constexpr const char* kDefaultPortMappingFile = "/etc/ledgix/serial-ports.conf";

// The device mapped to port number n, or empty when the file has none.
std::string mappedSerialDevice(int portNumber);

}  // namespace platform
