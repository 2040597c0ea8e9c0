// The manager's operations on its configuration file ledgix.ini and the two
// records they fill (the settings of one printer section and the active
// printer). Texts are Windows-1250. TParametry is the contract's record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "contract/records.h"

namespace ledgix {

extern const char* const kActivePrinterSection;  // "Aktywna drukarka"

// TAktywnaDrukarka: the five keys of "Aktywna drukarka".
struct TAktywnaDrukarka {
    std::string PrinterMaker;  // "Producent"
    std::string PrinterModel;  // "Model"
    std::string PrinterName;   // "Nazwa"
    std::string DriverFile;    // "Plik sterownika"
    std::string DriverPath;    // "Pelna sciezka"
};

class ConfigFile {
  public:
    explicit ConfigFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }
    TParametry settings;
    TAktywnaDrukarka active;

    // 0, or 112 when the active printer is not configured (fromActive) or the
    // file cannot be read.
    int32_t readPrinterConfig(bool fromActive, const std::string& name);
    bool writeActivePrinter();
    bool writePrinterConfig(const TParametry& values);
    bool erasePrinterConfig(const std::string& section);
    bool eraseActivePrinter();
    // Throws std::runtime_error("Nie można usunąć pliku ledgix.ini!") when the
    // file exists and cannot be deleted; empties both records.
    void deleteConfigFile();
    std::string readPortPrinter(const std::string& port);
    bool writePortPrinter(const std::string& port, const std::string& name);
    bool erasePortPrinters(const std::vector<std::string>& ports);

  private:
    // Creates the file empty when it is missing; false when it cannot be.
    bool ensureExists() const;
    // Erases the keys of the section; false when the file cannot be written.
    bool eraseKeys(const std::string& section, std::span<const char* const> keys);

    std::filesystem::path path_;
};

// Asks the user what to do while the file is read-only; true when the user
// gives up. `ask` shows a message dialog and returns its modal result
// (defaults to the UI facade); it is a parameter for tests.
using AskFn = std::function<int(const std::string& message, int kind, uint16_t buttons)>;
bool checkWritable(const std::filesystem::path& path, const AskFn& ask = {});

}  // namespace ledgix
