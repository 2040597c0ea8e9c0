// "serwery.ini", the exporter's configuration, read from any bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "exporter/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ledgix-fuzz-serwery-" + std::to_string(getpid()) + ".ini");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        dornval::readConfiguration(path);
    } catch (...) {
        // A configuration the exporter refuses is reported as such.
    }
    try {
        dornval::parseIniDate(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        // Not a date: the configuration reports it.
    }
    return 0;
}
