/*
 * Maps a COM port number to a device path in two ways: through a "COMn=device" line in a mapping
 * file named by an environment variable or by the default, or through an entry named COMn in a
 * given directory. Both return an empty string when nothing matches.
 */
#include "platform/port_mapping.h"

#include <cstdlib>
#include <fstream>

#include "platform/text_case.h"
#include "platform/text_trim.h"

namespace platform {
namespace {

// Blanks and the CR of a file written on Windows.
std::string trimmedLine(std::string_view text) {
    return std::string(trimmed(text, " \t\r"));
}

}  // namespace

std::string mappedSerialDevice(int portNumber) {
    const char* configured = std::getenv("LEDGIX_SERIAL_PORTS_FILE");
    // An unset or empty variable falls back to the default file; a file that cannot be opened
    // gives no lines and so an empty result.
    std::ifstream file(configured && *configured ? configured : kDefaultPortMappingFile);
    const std::string wanted = "COM" + std::to_string(portNumber);
    std::string line;
    while (std::getline(file, line)) {
        line = trimmedLine(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The first matching line wins, and names compare case-insensitively, so "com3" matches
        // port 3.
        if (equalsIgnoreCase(trimmedLine(line.substr(0, eq)), wanted))
            return trimmedLine(line.substr(eq + 1));
    }
    return {};
}

std::string stableNamedDevice(int portNumber, const std::filesystem::path& directory) {
    const std::filesystem::path device = directory / ("COM" + std::to_string(portNumber));
    std::error_code error;
    return std::filesystem::exists(device, error) ? device.string() : std::string();
}

}  // namespace platform
