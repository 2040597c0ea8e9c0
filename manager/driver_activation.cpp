/*
 * Tests a candidate printer driver through a TestBinding and records the outcome in a ConfigFile.
 * testDriver binds the driver and builds `settings` from the dialog values. It writes them under
 * the driver's printer name, opens the port, and accepts the printer by version or unique number;
 * on failure it erases that section again. Once bound, the driver is unbound on every return.
 * setActivePrinter copies the tested settings into the active record and writes it, and makerOf
 * and modelOf split a printer name at its first space.
 */
#include "manager/driver_activation.h"

#include <charconv>

#include "manager/printer_identification.h"
#include "platform/cp1250_literal.h"
#include "ui/form_view.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace ledgix {
namespace {

// Removes every "COM", e.g. "COM12" becomes "12", so the port name can be parsed as its number.
std::string withoutCom(std::string text) {
    for (size_t at; (at = text.find("COM")) != std::string::npos;) text.erase(at, 3);
    return text;
}

// A decimal number as the conversion of the original takes it; anything else
// is the conversion error a handler shows.
int32_t toInteger(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading '+' or space, and the at != end test rejects trailing text,
    // e.g. "9600 " throws.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        throw ui::FormError("'" + text + "' nie jest poprawną liczbą całkowitą"_cp1250);
    return value;
}

bool isNumber(const std::string& text, int32_t wanted) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The same parsing as toInteger, but it never throws; e.g. "08" parses as 8 and matches a
    // proposal of 8.
    return !text.empty() && error == std::errc() && at == end && value == wanted;
}

// Unbinds the test binding on every way out of the test.
class UnbindAtEnd {
  public:
    explicit UnbindAtEnd(TestBinding& binding) : binding_(binding) {}
    // Runs on a normal return and when a later step throws, e.g. a non-numeric port in toInteger.
    ~UnbindAtEnd() { binding_.unbindDriver(); }
    UnbindAtEnd(const UnbindAtEnd&) = delete;
    UnbindAtEnd& operator=(const UnbindAtEnd&) = delete;

  private:
    TestBinding& binding_;
};

}  // namespace

// E.g. "ABC XY 2" gives "ABC"; a name with no space has no maker.
std::string makerOf(const std::string& name) {
    const size_t space = name.find(' ');
    return space == std::string::npos ? std::string() : name.substr(0, space);
}

// E.g. "ABC XY 2" gives "XY 2"; a name with no space is all model.
std::string modelOf(const std::string& name) {
    const size_t space = name.find(' ');
    return space == std::string::npos ? name : name.substr(space + 1);
}

int testDriver(ConfigFile& config, TestBinding& binding, DriverTestValues& values,
               bool autoDefaults, const std::string& driverDirectory) {
    int result = 1;
    // Starts `settings` from the active printer's section; the assignments below then overwrite
    // the fields they set.
    config.readPrinterConfig(true, "");
    TParametry& s = config.settings;
    s.DriverPath = driverDirectory;
    s.DriverFile = values.driverFile;
    // A load failure returns 1 before UnbindAtEnd exists, so nothing is unbound then.
    if (binding.bindDriver(s.DriverPath + s.DriverFile) == kBindLoadFailed) return 1;
    UnbindAtEnd unbind(binding);

    binding.setDriverDirectory(s.DriverPath);
    const std::string name = binding.printerName();
    // writePrinterConfig writes to the section named by active.PrinterName, so the driver's name
    // must be set here first.
    config.active.PrinterName = name;
    // E.g. "COM2" gives 2; the cast keeps the low 8 bits, so 258 would become 2.
    s.PortNumber = static_cast<uint8_t>(toInteger(withoutCom(values.portName)));
    s.BaudRate = toInteger(values.baudRate);

    // ELZAB printers want 2-second time-outs, all others 8.
    const bool elzab = containsText(name, "ELZAB");
    const int proposal = elzab ? 2 : 8;
    if (autoDefaults) {
        values.sendTimeout = values.receiveTimeout = std::to_string(proposal);
    } else if (!isNumber(values.sendTimeout, proposal) ||
               !isNumber(values.receiveTimeout, proposal)) {
        // Built step by step: clang 14 crashes on this as one expression.
        std::string question =
            "Wartość limitów czasów oczekiwania i nadawania dla tej drukarki jest\r"
            "różna od proponowanej czyli "_cp1250;
        question += std::to_string(proposal);
        question += " sekund. Czy zmienić ich wartość na domyślną?"_cp1250;
        // Only Yes replaces both boxes; otherwise the entered values are kept and parsed below.
        if (ui::showMessageDialog(question, ui::MessageKind::Confirmation, ui::Tak | ui::Nie) ==
            ui::mrYes)
            values.sendTimeout = values.receiveTimeout = std::to_string(proposal);
    }
    s.SendTimeout = toInteger(values.sendTimeout);
    s.ReceiveTimeout = toInteger(values.receiveTimeout);
    s.ErrorMode = toInteger(values.errorMode);
    s.PrinterName = name;
    s.PrinterMaker = makerOf(name);
    s.PrinterModel = modelOf(name);
    // Written before the port test, so the section exists even if identification fails; the
    // failure path at the end erases it again.
    config.writePrinterConfig(s);

    // Identification runs only when the port opens; otherwise result stays 1.
    if (binding.initPort() == 0) {
        std::string type, version;
        const int32_t rc = binding.printerVersion(type, version);
        if (rc == kSlotEmpty) {
            // A driver that cannot say its type is taken at its unique number.
            std::string number;
            // Any non-empty unique number is accepted; no type is compared on this path.
            binding.uniqueNumber(number);
            if (!number.empty()) {
                config.writePortPrinter(values.portName, s.PrinterName);
                result = 0;
            }
        } else if (rc == 0 && containsText(name, type)) {
            bool identified = true;
            if (elzab) {
                std::string number;
                // For the maker checked above, a zero result from printerNumber means the longer
                // of the two names is expected, and the type must equal it exactly.
                const std::string expected =
                    binding.printerNumber(number) == 0 ? "ELZAB OMEGA2001" : "ELZAB OMEGA";
                identified = expected == type;
            }
            if (identified) {
                config.writePortPrinter(values.portName, s.PrinterName);
                config.active.PrinterName = s.PrinterName;
                // Written again with the identified name, which is the same section written before
                // the test.
                config.writePrinterConfig(s);
                result = 0;
            }
        }
    }
    // The port is closed whatever the outcome; a non-zero close is shown with the driver's text
    // for that code but does not change the result.
    if (const int32_t closed = binding.closePort(); closed != 0)
        ui::showMessageDialog(binding.tableErrorText(closed), ui::MessageKind::Error, ui::OK);
    // On failure only this printer's section is erased; the active section is left as it was.
    if (result != 0) config.erasePrinterConfig(name);
    return result;
}

bool setActivePrinter(ConfigFile& config) {
    const TParametry& s = config.settings;
    // Brace order follows TAktywnaDrukarka: maker, model, name, file, path.
    config.active = {s.PrinterMaker, s.PrinterModel, s.PrinterName, s.DriverFile, s.DriverPath};
    // On a failed write no message is shown, but `active` has already changed in memory.
    if (!config.writeActivePrinter()) return false;
    ui::showMessageDialog("Aktywna drukarka to:\r" + s.PrinterName, ui::MessageKind::Information,
                          ui::OK);
    return true;
}

}  // namespace ledgix
