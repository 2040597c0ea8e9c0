/*
 * Reads and writes the manager's INI configuration through platform::IniFile and keeps two
 * in-memory records: `settings` for one printer's own section and `active` for the "Aktywna
 * drukarka" section. Each file operation first creates the file empty if it is missing. It then
 * opens the file anew and turns any exception into a false or error result, so nothing escapes.
 * readPrinterConfig fills the records, the write and erase methods push them back, and the port
 * methods keep one "Nazwa" key per port section. checkWritable, outside the class, keeps asking
 * the user while the file is read-only.
 */
#include "manager/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "contract/printer_section.h"
#include "contract/result_codes.h"
#include "platform/atomic_file.h"
#include "platform/cp1250_literal.h"
#include "platform/ini_file.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace ledgix {

const char* const kActivePrinterSection = "Aktywna drukarka";

namespace {

using namespace printer_section;

// Every key a printer's own section may hold; erasePrinterConfig removes all of them together.
const char* const kPrinterKeys[] = {
    kPortNumber, kBaudRate, kSendTimeout, kReceiveTimeout, kErrorMode,
    kName,       kMaker,    kModel,       kDriverPath,     kDriverFile,
};
// The five keys of the active-printer section, the same ones readPrinterConfig reads and
// writeActivePrinter writes, so eraseActivePrinter clears exactly that record.
const char* const kActiveKeys[] = {"Producent", "Model", "Nazwa", "Plik sterownika",
                                   "Pelna sciezka"};

// Shown on each round of checkWritable while the file stays read-only; the _cp1250 literal gives
// it in Windows-1250 like the other texts.
const char* const kReadOnlyText =
    "ledgix.dll: Nie można zmodyfikować pliku konfiguracyjnego ledgix.ini\r\nSprawdź czy "
    "plik nie posiada atrybytu \"tylko do odczytu\""_cp1250;
const char* const kNotLoadedText =
    "Nie załadowany sterownik drukarki fiskalnej.\r\nNie można wystawiać dokumentów "
    "fiskalnych."_cp1250;

// A person may press "Retry" as often as they like; an unattended answerer
// that always retries must not keep the host in this loop for ever.
constexpr int kMaxWritableRounds = 100;

// O_CREAT without O_TRUNC, so an existing file keeps its contents; only creation matters, so the
// descriptor is closed at once. False when open fails, e.g. when the directory does not exist.
bool createEmpty(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

bool ConfigFile::ensureExists() const {
    std::error_code error;
    // When exists() fails it reports false and sets `error`, so the file is treated as missing and
    // creation is attempted.
    if (std::filesystem::exists(path_, error)) return true;
    return createEmpty(path_);
}

int32_t ConfigFile::readPrinterConfig(bool fromActive, const std::string& name) {
    try {
        ensureExists();
        platform::IniFile ini(path_);
        bool configured = true;
        // The active name selects the section to read; for a named read it is swapped for `name`
        // and put back afterwards, so `active` keeps its name.
        std::string savedName = active.PrinterName;
        if (fromActive) {
            active.PrinterMaker = ini.readString(kActivePrinterSection, "Producent", "");
            active.PrinterModel = ini.readString(kActivePrinterSection, "Model", "");
            active.PrinterName = ini.readString(kActivePrinterSection, "Nazwa", "");
            active.DriverFile = ini.readString(kActivePrinterSection, "Plik sterownika", "");
            active.DriverPath = ini.readString(kActivePrinterSection, "Pelna sciezka", "");
            // All five keys must be non-empty: e.g. a file without "Pelna sciezka" gives false,
            // the printer section is not read and the read-failure code is returned.
            configured = !active.PrinterMaker.empty() && !active.PrinterModel.empty() &&
                         !active.PrinterName.empty() && !active.DriverFile.empty() &&
                         !active.DriverPath.empty();
        } else {
            active.PrinterName = name;
        }
        // A named read is always taken as configured, even when no section of that name exists, so
        // it returns the success code.
        if (configured) {
            const std::string& s = active.PrinterName;
            TParametry defaults;  // the manager's: port -1 (255, invalid), speed -1
            defaults.PortNumber = 255;
            defaults.BaudRate = -1;
            defaults.SendTimeout = 4;
            defaults.ReceiveTimeout = 4;
            defaults.ErrorMode = 1;
            readLeadingSettings(ini, s, defaults, settings);
            settings.DriverPath = ini.readString(s, kDriverPath, "");
            settings.DriverFile = ini.readString(s, kDriverFile, "");
        }
        if (!fromActive) active.PrinterName = savedName;
        return configured ? result::kOk : result::kSettingsReadFailed;
    } catch (...) {
        return result::kSettingsReadFailed;
    }
}

bool ConfigFile::writeActivePrinter() {
    try {
        ensureExists();
        platform::IniFile ini(path_);
        ini.writeString(kActivePrinterSection, "Producent", active.PrinterMaker);
        ini.writeString(kActivePrinterSection, "Model", active.PrinterModel);
        ini.writeString(kActivePrinterSection, "Nazwa", active.PrinterName);
        ini.writeString(kActivePrinterSection, "Plik sterownika", active.DriverFile);
        ini.writeString(kActivePrinterSection, "Pelna sciezka", active.DriverPath);
        return true;
    } catch (...) {
        return false;
    }
}

bool ConfigFile::writePrinterConfig(const TParametry& values) {
    try {
        ensureExists();
        platform::IniFile ini(path_);
        // The section written is named by active.PrinterName, not values.PrinterName, so callers
        // must set the active name first.
        const std::string& s = active.PrinterName;
        writeLeadingSettings(ini, s, values);
        ini.writeString(s, kDriverPath, values.DriverPath);
        ini.writeString(s, kDriverFile, values.DriverFile);
        return true;
    } catch (...) {
        return false;
    }
}

bool ConfigFile::eraseKeys(const std::string& section, std::span<const char* const> keys) {
    try {
        ensureExists();
        platform::IniFile ini(path_);
        for (const char* key : keys) ini.eraseKey(section, key);
        return true;
    } catch (...) {
        return false;
    }
}

bool ConfigFile::erasePrinterConfig(const std::string& section) {
    // The array converts to the span with its length, so every listed key is visited.
    return eraseKeys(section, kPrinterKeys);
}

bool ConfigFile::eraseActivePrinter() {
    return eraseKeys(kActivePrinterSection, kActiveKeys);
}

void ConfigFile::deleteConfigFile() {
    std::error_code error;
    // A missing file is not an error; only a failed removal of an existing file throws, and then
    // the records are left as they were.
    if (std::filesystem::exists(path_, error) && !std::filesystem::remove(path_, error))
        throw std::runtime_error("Nie można usunąć pliku ledgix.ini!"_cp1250);
    // Both records are emptied only after the file is gone, so a later read starts from nothing.
    settings = TParametry{};
    active = TAktywnaDrukarka{};
}

std::string ConfigFile::readPortPrinter(const std::string& port) {
    try {
        ensureExists();
        // Empty both when the port section has no "Nazwa" key and when the file cannot be read.
        return platform::IniFile(path_).readString(port, "Nazwa", "");
    } catch (...) {
        return "";
    }
}

bool ConfigFile::writePortPrinter(const std::string& port, const std::string& name) {
    try {
        ensureExists();
        platform::IniFile(path_).writeString(port, "Nazwa", name);
        return true;
    } catch (...) {
        return false;
    }
}

bool ConfigFile::erasePortPrinters(const std::vector<std::string>& ports) {
    try {
        ensureExists();
        platform::IniFile ini(path_);
        // Only each port's "Nazwa" key is erased, the key writePortPrinter sets.
        for (const auto& port : ports) ini.eraseKey(port, "Nazwa");
        return true;
    } catch (...) {
        return false;
    }
}

// True tells the caller to give up; false once the file exists and is not read-only. Each round
// checks the file again, so a Retry after the user clears the attribute ends with false.
bool checkWritable(const std::filesystem::path& path, const AskFn& askFn) {
    // Without askFn the real message dialog answers; the int kind is cast back to ui::MessageKind
    // for it.
    AskFn ask = askFn ? askFn : [](const std::string& message, int kind, uint16_t buttons) {
        return ui::showMessageDialog(message, static_cast<ui::MessageKind>(kind), buttons);
    };
    // Warns that the fiscal driver is not loaded, ignores the answer to that OK box, and reports
    // giving up.
    auto giveUp = [&] {
        ask(kNotLoadedText, static_cast<int>(ui::MessageKind::Warning), ui::OK);
        return true;
    };
    for (int round = 0; round < kMaxWritableRounds; ++round) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            // A file that cannot even be created (its directory is missing)
            // cannot be made writable by retrying.
            if (!createEmpty(path)) return giveUp();
            // A newly created file is checked again on the next round, now as an existing file.
            continue;
        }
        if (!platform::isReadOnlyFile(path)) return false;
        int answer = ask(kReadOnlyText, static_cast<int>(ui::MessageKind::Error),
                         ui::Przerwij | ui::Ponow | ui::Ignoruj);
        if (answer == ui::mrAbort) return giveUp();
        // Ignore also gives up, but without the warning; any other answer, such as Retry, starts
        // another round.
        if (answer == ui::mrIgnore) return true;
    }
    // Reached after kMaxWritableRounds rounds of Retry, e.g. with an answerer that always retries.
    return giveUp();
}

}  // namespace ledgix
