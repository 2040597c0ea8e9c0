/*
 * Reads and writes the driver's section of an INI file. Reading first resets the logging,
 * suppression and timeout values, then tells a missing file (with a message) apart from one that
 * cannot be read. It then fills the leading settings from profile-based defaults and three more
 * integer keys. Writing replaces the printer name with the profile's before it writes the leading
 * settings. Any exception thrown while the INI file is used becomes a read or write failure code.
 */
#include "driver/driver_settings.h"

#include <fstream>
#include <system_error>

#include "contract/printer_section.h"
#include "driver/error_table.h"
#include "platform/cp1250_literal.h"
#include "platform/ini_file.h"

using namespace platform::literals;

namespace driver {
namespace {

// The error_code overload makes a filesystem error read as "does not exist" instead of throwing.
bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// A file that exists but cannot be read would otherwise read as all defaults.
bool fileReadable(const std::filesystem::path& file) {
    std::error_code ec;
    // A directory or other non-regular path is rejected here. Opening a stream then catches a file
    // that exists but cannot be read.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

}  // namespace

int32_t readDriverSettings(const std::filesystem::path& iniFile, const PrinterProfile& profile,
                           DriverSettings& out, Notifier& notifier) {
    // These are set before the early returns, so on 113 or 112 the caller still gets 0, 0 and
    // 30000 for these three values.
    out.LogToFile = 0;
    out.SendSuppressed = 0;
    out.TransTimeout = 30000;
    if (!fileExists(iniFile)) {
        notifier.Message("Brak pliku konfiguracyjnego w podanej ścieżce."_cp1250);
        return code::kSettingsFileMissing;
    }
    if (!fileReadable(iniFile)) return code::kSettingsReadFailed;
    try {
        platform::IniFile ini(iniFile);
        const std::string section = profile.sectionName;
        TParametry defaults;
        // Only the port default comes from the profile. ReceiveTimeout is in seconds: Exchange
        // multiplies it by 1000, so the default 4 waits 4000 ms.
        defaults.PortNumber = profile.defaultPort;
        defaults.BaudRate = 9600;
        defaults.SendTimeout = 4;
        defaults.ReceiveTimeout = 4;
        defaults.ErrorMode = 1;
        defaults.PrinterName = profile.printerName;
        defaults.PrinterMaker = profile.defaultMaker;
        defaults.PrinterModel = profile.defaultModel;
        printer_section::readLeadingSettings(ini, section, defaults, out.Settings);
        out.LogToFile = ini.readInteger(section, "to_file", 0);
        out.SendSuppressed = ini.readInteger(section, "to_file_only", 0);
        out.TransTimeout = ini.readInteger(section, "time_out_trans", 30000);
        return code::kOk;
    } catch (...) {
        return code::kSettingsReadFailed;
    }
}

int32_t writeDriverSettings(const std::filesystem::path& iniFile, const PrinterProfile& profile,
                            const TParametry& s) {
    // Only existence is checked before writing. A file that cannot be written surfaces as an
    // exception and is returned as 114.
    if (!fileExists(iniFile)) return code::kSettingsFileMissing;
    try {
        platform::IniFile ini(iniFile);
        const std::string section = profile.sectionName;
        // "Nazwa" is always the driver's own name, whatever the record holds.
        TParametry written = s;
        written.PrinterName = profile.printerName;
        printer_section::writeLeadingSettings(ini, section, written);
        return code::kOk;
    } catch (...) {
        return code::kSettingsWriteFailed;
    }
}

}  // namespace driver
