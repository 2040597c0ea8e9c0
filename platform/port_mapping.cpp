#include "platform/port_mapping.h"

#include <cstdlib>
#include <fstream>

#include "platform/text_case.h"

namespace platform {
namespace {

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string mappedSerialDevice(int portNumber) {
    const char* configured = std::getenv("LEDGIX_SERIAL_PORTS_FILE");
    std::ifstream file(configured && *configured ? configured : kDefaultPortMappingFile);
    const std::string wanted = "COM" + std::to_string(portNumber);
    std::string line;
    while (std::getline(file, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (equalsIgnoreCase(trimmed(line.substr(0, eq)), wanted))
            return trimmed(line.substr(eq + 1));
    }
    return {};
}

std::string stableNamedDevice(int portNumber, const std::filesystem::path& directory) {
    const std::filesystem::path device = directory / ("COM" + std::to_string(portNumber));
    std::error_code error;
    return std::filesystem::exists(device, error) ? device.string() : std::string();
}

}  // namespace platform
