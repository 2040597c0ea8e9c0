/*
 * Loads the active printer's driver library, named in the directory's ledgix.ini, so that entry
 * can look up its functions.
 */
#include "tools/cli/driver_direct.h"

#include "platform/ini_file.h"

namespace cli {

bool DriverDirect::open(const std::string& directory, std::string& error) {
    platform::IniFile ini(directory + "ledgix.ini");
    std::string file = ini.readString("Aktywna drukarka", "Plik sterownika", "");
    if (file.empty()) {
        error = "ledgix.ini names no driver file";
        return false;
    }
    // The file name is taken relative to the given directory.
    auto path = platform::resolveLibraryPath(directory + file);
    if (!library_.open(path)) {
        error = library_.errorText();
        return false;
    }
    return true;
}

}  // namespace cli
