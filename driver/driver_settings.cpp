#include "driver/driver_settings.h"

#include <fstream>
#include <system_error>

#include "driver/cp1250_literal.h"
#include "driver/error_table.h"
#include "platform/ini_file.h"
#include "ui/ui.h"

namespace driver {
namespace {

bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// A file that exists but cannot be read would otherwise read as all defaults.
bool fileReadable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

}  // namespace

int32_t readDriverSettings(const std::filesystem::path& iniFile, const PrinterProfile& profile,
                           DriverSettings& out) {
    out.LogToFile = 0;
    out.SendSuppressed = 0;
    out.TransTimeout = 30000;
    if (!fileExists(iniFile)) {
        ui::showPlainMessage("Brak pliku konfiguracyjnego w podanej ścieżce."_cp1250);
        return code::kSettingsFileMissing;
    }
    if (!fileReadable(iniFile)) return code::kSettingsReadFailed;
    try {
        platform::IniFile ini(iniFile);
        const std::string section = profile.sectionName;
        TParametry& s = out.Settings;
        s.PortNumber =
            static_cast<uint8_t>(ini.readInteger(section, "Nr portu", profile.defaultPort));
        s.BaudRate = ini.readInteger(section, "Szybkosc transmisji", 9600);
        s.SendTimeout = ini.readInteger(section, "Time out wysylania", 4);
        s.ReceiveTimeout = ini.readInteger(section, "Time out odbierania", 4);
        s.ErrorMode = ini.readInteger(section, "Tryb obslugi bledow", 1);
        s.PrinterName = ini.readString(section, "Nazwa", profile.printerName);
        s.PrinterMaker = ini.readString(section, "Producent", profile.defaultMaker);
        s.PrinterModel = ini.readString(section, "Model", profile.defaultModel);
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
    if (!fileExists(iniFile)) return code::kSettingsFileMissing;
    try {
        platform::IniFile ini(iniFile);
        const std::string section = profile.sectionName;
        ini.writeInteger(section, "Nr portu", s.PortNumber);
        ini.writeInteger(section, "Szybkosc transmisji", s.BaudRate);
        ini.writeInteger(section, "Time out wysylania", s.SendTimeout);
        ini.writeInteger(section, "Time out odbierania", s.ReceiveTimeout);
        ini.writeInteger(section, "Tryb obslugi bledow", s.ErrorMode);
        ini.writeString(section, "Nazwa", profile.printerName);
        ini.writeString(section, "Producent", s.PrinterMaker);
        ini.writeString(section, "Model", s.PrinterModel);
        return code::kOk;
    } catch (...) {
        return code::kSettingsWriteFailed;
    }
}

}  // namespace driver
