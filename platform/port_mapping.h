// The persistent, system-wide mapping of "COMn" names to devices, for ports
// that are not /dev/ttyS<n-1> (USB adapters): one "COMn=/dev/..." line each in
// /etc/ledgix/serial-ports.conf ('#' or ';' starts a comment). The file's place
// can be changed with LEDGIX_SERIAL_PORTS_FILE. Ports a udev rule names
// /dev/ledgix/COMn need no line.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

inline constexpr const char* kDefaultPortMappingFile = "/etc/ledgix/serial-ports.conf";
// Where a udev rule puts stable names of USB adapters: /dev/ledgix/COMn (see
// the example rules shipped with the packages).
inline constexpr const char* kStableNameDirectory = "/dev/ledgix";

// The device mapped to port number n, or empty when the file has none.
std::string mappedSerialDevice(int portNumber);
// "<directory>/COMn" when it exists, else empty.
std::string stableNamedDevice(int portNumber,
                              const std::filesystem::path& directory = kStableNameDirectory);

}  // namespace platform
