// The ini layer: the receipt document read from text and filled key by key,
// and ini files read, written and read again as the private-profile functions
// do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini_document.h"
#include "platform/ini_file.h"

namespace {

std::string scratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("ledgix-fuzz-ini-" + std::to_string(getpid())))
            .string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    platform::IniDocument doc;
    doc.load(text);
    platform::IniDocument again;
    again.load(doc.toText());
    if (again.toText() != doc.toText()) std::abort();
    for (const auto& section : doc.sections()) {
        for (const auto& line : section.lines) {
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq);
            doc.readString(section.name, key, "");
            doc.readInteger(section.name, key, 0);
            doc.readFloat(section.name, key, 0);
            try {
                doc.set(section.name, key, text.substr(0, 64));
            } catch (const std::invalid_argument&) {
            }
        }
    }

    const std::string path = scratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    platform::IniFile file(path);
    // Every write goes to disk at once: a few per input keep the fuzzer quick.
    int writes = 0;
    for (const auto& section : file.sections()) {
        for (const auto& key : file.keys(section)) {
            std::string value = file.readString(section, key, "");
            file.readInteger(section, key, 0);
            if (writes++ >= 2) continue;
            try {
                file.writeString(section, key, value + "x");
            } catch (const platform::IniError&) {
                continue;  // a name that cannot be written back (refused whole)
            }
            file.readString(section, key, "");
        }
    }
    return 0;
}
