// The driver's section of ledgix.ini.
#pragma once

#include <cstdint>
#include <filesystem>

#include "contract/records.h"
#include "driver/notifier.h"
#include "driver/printer_profile.h"

namespace driver {

struct DriverSettings {
    TParametry Settings;
    int32_t SendSuppressed = 0;    // "to_file_only"
    int32_t LogToFile = 0;         // "to_file"
    int32_t TransTimeout = 30000;  // "time_out_trans"
};

// Reads the profile's section of the file. 0; 113 when the file does not
// exist (after the message "Brak pliku konfiguracyjnego w podanej ścieżce.");
// 112 when it cannot be read. A missing key, or one that is not a number where
// a number is asked, takes its default.
int32_t readDriverSettings(const std::filesystem::path& iniFile, const PrinterProfile& profile,
                           DriverSettings& out, Notifier& notifier);

// Writes the transmission settings, the profile's printer name, the maker and
// the model. 0; 113 when the file does not exist; 114 when writing fails.
int32_t writeDriverSettings(const std::filesystem::path& iniFile, const PrinterProfile& profile,
                            const TParametry& settings);

}  // namespace driver
