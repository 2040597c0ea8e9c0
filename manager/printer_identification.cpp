#include "manager/printer_identification.h"

#include <algorithm>
#include <array>

#include "platform/text_case.h"
#include "ui/ui.h"

namespace ledgix {
namespace {

constexpr std::array<int32_t, 15> kSpeedTable = {110,   300,   600,    1200,   2400,
                                                 4800,  9600,  14400,  19200,  38400,
                                                 56000, 57600, 115200, 128000, 256000};

void message(const std::string& text, ui::MessageKind kind) {
    ui::showMessageDialog(text, kind, ui::OK);
}

}  // namespace

bool& printerIdentified() {
    static bool identified = false;
    return identified;
}

bool containsText(const std::string& a, const std::string& b) {
    if (b.empty()) return false;
    return platform::containsIgnoringCase(a, b);
}

bool validatePortAndSpeed(const ConfigFile& config) {
    bool ok = true;
    const TParametry& s = config.settings;
    if (s.PortNumber < 1 || s.PortNumber > 4) {
        message(s.PrinterName +
                    ": \rNumer portu jest nieprawid\xB3owy!\rProsz\xEA ustawi\xE6 poprawny port.",
                ui::MessageKind::Warning);
        ok = false;
    }
    if (std::find(kSpeedTable.begin(), kSpeedTable.end(), s.BaudRate) == kSpeedTable.end()) {
        message(s.PrinterName +
                    ": \rPr\xEA"
                    "dko\x9C\xE6 portu jest nieprawid\xB3owa!\rProsz\xEA ustawi\xE6 poprawn\xB9 "
                    "pr\xEA"
                    "dko\x9C\xE6 portu.",
                ui::MessageKind::Warning);
        ok = false;
    }
    return ok;
}

void ensureDriverDirectory(ConfigFile& config, const std::string& directory) {
    if (config.settings.DriverPath != directory) {
        config.settings.DriverPath = directory;
        config.active.DriverPath = directory;
    }
}

CheckOutcome configuredPrinterCheck(ConfigFile& config, TestBinding& binding) {
    const TParametry& s = config.settings;
    int32_t rc = binding.bindDriver(s.DriverPath + s.DriverFile);
    binding.setDriverDirectory(s.DriverPath);
    if (rc == kBindLoadFailed) {
        message("Brak pliku sterownika do drukarki " + s.PrinterName + " w katalogu: \r" +
                    s.DriverPath +
                    "\rlub nieprawid\xB3owa nazwa sterownika!\rProsz\xEA skopiowa\xE6 plik: " +
                    s.DriverFile + " do w/w katalogu",
                ui::MessageKind::Warning);
        return CheckOutcome::MissingLibrary;
    }
    CheckOutcome outcome = CheckOutcome::NotIdentified;
    int32_t opened = binding.initPort();
    if (opened != 0) {
        ui::showPlainMessage(s.PrinterName + ": " + binding.tableErrorText(opened));
    } else {
        std::string type, version;
        if (binding.printerVersion(type, version) != 0) {
            message(
                "Brak komunikacji z drukark\xB9. Prosz\xEA sprawdzi\xE6 pod\xB3\xB9"
                "czenie drukarki.",
                ui::MessageKind::Information);
        } else {
            std::string number;
            if (containsText(type, "ELZAB") && binding.printerNumber(number) != 0)
                type = "99999";  // cannot match
            if (containsText(s.PrinterName, type)) {
                printerIdentified() = true;
                int answer = ui::showMessageDialogEx(
                    "",
                    s.PrinterName +
                        ": identyfikacja pozytywna.\r\nCzy chcesz zmieni\xE6 ustawienia drukarki?",
                    ui::MessageKind::Confirmation, ui::Tak | ui::Nie, ui::Nie, ui::Nie);
                outcome = answer == ui::mrYes ? CheckOutcome::Change : CheckOutcome::Kept;
            } else {
                message(
                    "Drukarka pod\xB3\xB9"
                    "czona jest niezgodna z drukark\xB9 ustawion\xB9 w konfiguracji "
                    "programu.\rProsz\xEA pod\xB3\xB9"
                    "czy\xE6 w\xB3"
                    "a\x9C"
                    "ciw\xB9 lub zmieni\xE6 ustawienia w konfiguracji drukarki.",
                    ui::MessageKind::Information);
            }
        }
    }
    // The port is closed before the check ends; the library stays bound.
    binding.closePort();
    return outcome;
}

}  // namespace ledgix
