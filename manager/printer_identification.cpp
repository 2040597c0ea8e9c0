/*
 * Checks a printer's settings before use. validatePortAndSpeed warns about a port outside 1 to 4
 * or a speed not in the accepted table. configuredPrinterCheck binds the configured driver file
 * through the test binding, opens the port, asks the printer for its type and compares that type
 * with the configured printer name. A match sets the process-wide printerIdentified flag and lets
 * the user choose to change the settings.
 */
#include "manager/printer_identification.h"

#include <algorithm>
#include <array>

#include "platform/cp1250_literal.h"
#include "platform/text_case.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace ledgix {
namespace {

// The accepted baud rates; BaudRate must equal one exactly, so 9600 passes and 9601 fails.
constexpr std::array<int32_t, 15> kSpeedTable = {110,   300,   600,    1200,   2400,
                                                 4800,  9600,  14400,  19200,  38400,
                                                 56000, 57600, 115200, 128000, 256000};

void message(const std::string& text, ui::MessageKind kind) {
    ui::showMessageDialog(text, kind, ui::OK);
}

}  // namespace

// A function-local static gives one flag per process, returned by reference so callers can set it;
// it starts false and this file only sets it true.
bool& printerIdentified() {
    static bool identified = false;
    return identified;
}

bool containsText(const std::string& a, const std::string& b) {
    // A plain contains test would find an empty string in any text, so an empty reported printer
    // type would identify every printer; returning false prevents that.
    if (b.empty()) return false;
    return platform::containsIgnoringCase(a, b);
}

bool validatePortAndSpeed(const ConfigFile& config) {
    bool ok = true;
    const TParametry& s = config.settings;
    // Both checks always run, so the user sees every warning; the result is false if either check
    // failed.
    if (s.PortNumber < 1 || s.PortNumber > 4) {
        message(s.PrinterName +
                    ": \rNumer portu jest nieprawidłowy!\rProszę ustawić poprawny port."_cp1250,
                ui::MessageKind::Warning);
        ok = false;
    }
    if (std::find(kSpeedTable.begin(), kSpeedTable.end(), s.BaudRate) == kSpeedTable.end()) {
        message(s.PrinterName +
                    ": \rPrędkość portu jest nieprawidłowa!\rProszę ustawić poprawną "
                    "prędkość portu."_cp1250,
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
    // The path and file name are joined with nothing between them, so DriverPath must end in a
    // separator.
    int32_t rc = binding.bindDriver(s.DriverPath + s.DriverFile);
    // This runs before rc is checked, so the directory is set even when loading failed.
    binding.setDriverDirectory(s.DriverPath);
    if (rc == kBindLoadFailed) {
        message("Brak pliku sterownika do drukarki " + s.PrinterName + " w katalogu: \r" +
                    s.DriverPath +
                    "\rlub nieprawidłowa nazwa sterownika!\rProszę skopiować plik: "_cp1250 +
                    s.DriverFile + " do w/w katalogu",
                ui::MessageKind::Warning);
        return CheckOutcome::MissingLibrary;
    }
    CheckOutcome outcome = CheckOutcome::NotIdentified;
    int32_t opened = binding.initPort();
    // A nonzero code is shown as text from the binding's error table, and the outcome stays
    // NotIdentified.
    if (opened != 0) {
        ui::showPlainMessage(s.PrinterName + ": " + binding.tableErrorText(opened));
    } else {
        std::string type, version;
        if (binding.printerVersion(type, version) != 0) {
            message("Brak komunikacji z drukarką. Proszę sprawdzić podłączenie drukarki."_cp1250,
                    ui::MessageKind::Information);
        } else {
            std::string number;
            // An ELZAB printer that cannot report its number is treated as a mismatch.
            if (containsText(type, "ELZAB") && binding.printerNumber(number) != 0)
                type = "99999";  // cannot match
            // The configured name must contain the reported type: a name "ELZAB Mera" matches type
            // "ELZAB", but not the other way round.
            if (containsText(s.PrinterName, type)) {
                printerIdentified() = true;
                int answer = ui::showMessageDialogEx(
                    "",
                    s.PrinterName +
                        ": identyfikacja pozytywna.\r\nCzy chcesz zmienić "
                        "ustawienia drukarki?"_cp1250,
                    ui::MessageKind::Confirmation, ui::Tak | ui::Nie, ui::Nie, ui::Nie);
                // Only Yes gives Change; No, the default button, keeps the settings.
                outcome = answer == ui::mrYes ? CheckOutcome::Change : CheckOutcome::Kept;
            } else {
                message(
                    "Drukarka podłączona jest niezgodna z drukarką ustawioną w konfiguracji "
                    "programu.\rProszę podłączyć właściwą lub zmienić ustawienia w "
                    "konfiguracji drukarki."_cp1250,
                    ui::MessageKind::Information);
            }
        }
    }
    // The port is closed before the check ends; the library stays bound.
    binding.closePort();
    return outcome;
}

}  // namespace ledgix
