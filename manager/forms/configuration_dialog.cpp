/*
 * Holds the printer configuration dialog: its control layout, the driver list, and
 * TfrmLedgixKonfig, which wires its handlers by control name and works on one ConfigFile. On show
 * it reads the saved configuration into the boxes, or falls back to defaults. Edits set
 * settingsChanged_, and OK tests and activates the entered driver only then. The test buttons load
 * a driver either through testDriver on the test binding or through the service binding. settle()
 * keeps the buttons, settingsChanged_ and printerIdentified() in step with each outcome. Long
 * actions run under PanelDisabled and a wait window.
 */
#include "manager/forms/configuration_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "manager/config_templates.h"
#include "manager/configuration_entry.h"
#include "manager/dispatch.h"
#include "manager/driver_activation.h"
#include "manager/entry_table.h"
#include "manager/host_paths.h"
#include "manager/internal_calls.h"
#include "manager/ledgix.h"
#include "manager/printer_identification.h"
#include "manager/service_binding.h"
#include "manager/template_writer.h"
#include "manager/test_binding.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"
#include "platform/regional_settings.h"
#include "platform/serial_port_list.h"
#include "ui/form_wiring.h"

using namespace platform::literals;

namespace ledgix::forms {
namespace {

// Asked by readyToTest before either single-driver test; a declined question ends the test before
// anything is changed.
const char* const kConfirmDelete =
    "Dotychczasowe ustawienia zostaną skasowane.\rCzy chcesz kontynuować sprawdzenie "
    "sterownika?"_cp1250;
// Second line of the wait window's text; the first line names the port and the driver.
const char* const kChecking = "    Trwa sprawdzanie ...";

// Controls that a long action must not let a person touch meanwhile.
class PanelDisabled {
  public:
    // Disables pnlGlowny for the object's lifetime. The destructor re-enables it on every way out
    // of the scope, exceptions included.
    explicit PanelDisabled(ui::FormView& view) : view_(view) {
        view_.setEnabled("pnlGlowny", false);
    }
    ~PanelDisabled() { view_.setEnabled("pnlGlowny", true); }
    // Not copyable, so only one object re-enables the panel.
    PanelDisabled(const PanelDisabled&) = delete;
    PanelDisabled& operator=(const PanelDisabled&) = delete;

  private:
    ui::FormView& view_;
};

// Closes the service binding's port on every way out.
class PortClosedAtEnd {
  public:
    PortClosedAtEnd() = default;
    // The call goes through localBackend, which gives kNoDriver instead of calling when the slot
    // is empty. The result is ignored.
    ~PortClosedAtEnd() { localBackend()._dfZamknijPort(); }
    PortClosedAtEnd(const PortClosedAtEnd&) = delete;
    PortClosedAtEnd& operator=(const PortClosedAtEnd&) = delete;
};

void say(const std::string& text, ui::MessageKind kind) {
    ui::showMessageDialog(text, kind, ui::OK);
}

// True only for the Tak button (mrYes); any other way of closing counts as no.
bool confirmed(const std::string& question) {
    return ui::showMessageDialog(question, ui::MessageKind::Confirmation, ui::Tak | ui::Nie) ==
           ui::mrYes;
}

// The description is copied into a std::string and released at once, so callers hold no platform
// text.
std::string errorText(int32_t code) {
    DfText description = nullptr;
    dfOpisBledu(&description, code);
    std::string text = platform::text::str(description);
    platform::text::release(description);
    return text;
}

std::string twoDigits(int value) {
    char buffer[16];
    // value % 100 keeps two digits: 2024 gives "24" and 7 gives "07".
    std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
    return buffer;
}

// The first "Plik sterownika" value of a template.
std::string templateDriverFile(int index) {
    // The key matches case-insensitively, and only when exactly 15 characters stand before '=',
    // the length of "Plik sterownika". "plik sterownika=x" gives "x". "Plik=x" passes strncasecmp
    // but fails eq == 15. "Plik sterownika2=x" fails both checks.
    for (const auto& line : splitLines(loadTemplate(templateName(index)))) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && strncasecmp(line.c_str(), "Plik sterownika", eq) == 0 &&
            eq == 15)
            return line.substr(eq + 1);
    }
    return "";
}

// Selects the exact text among the control's items, or clears the selection (-1) when it is
// absent.
void selectEntry(ui::FormView& v, const std::string& control, const std::string& text) {
    const auto entries = v.items(control);
    const auto at = std::find(entries.begin(), entries.end(), text);
    v.setIndex(control, at == entries.end() ? -1 : static_cast<int>(at - entries.begin()));
}

// Picks the entry whose text before the \xA0 separator equals driverFile, so "pemlo.dll" selects
// the POSNET v 18.1 entry.
void selectDriver(ui::FormView& v, const std::string& driverFile) {
    const auto entries = v.items("cmbWyborSterownika");
    for (size_t i = 0; i < entries.size(); ++i) {
        if (driverFileOf(entries[i]) == driverFile) {
            v.setIndex("cmbWyborSterownika", static_cast<int>(i));
            return;
        }
    }
    v.setIndex("cmbWyborSterownika", -1);
}

// settingsChanged_ is true whenever a transmission value was touched since the last activation,
// and btnOkClick tests only then.
class TfrmLedgixKonfig : public ui::WiredFormLogic {
  public:
    TfrmLedgixKonfig(ConfigFile& config, bool identified)
        : config_(config), identified_(identified) {
        onShown([this](ui::FormView& v) { prepare(v); });
        onChange("cmbNrPortu", [this](ui::FormView& v) { cmbNrPortuChange(v); });
        // Changes to speed, time-outs, error mode or driver re-enable the single test. A change of
        // port goes through cmbNrPortuChange, which first loads that port's saved values and then
        // ends the same way.
        onChange({"cmbSzybkoscTransmisji", "edTimeOutWysyl", "edTimeOutOdbier", "cmbTrybBledow",
                  "cmbWyborSterownika"},
                 [this](ui::FormView& v) { cmbSzybkoscTransmisjiChange(v); });
        // A click on any of these marks the settings changed, even if no value then changes.
        onClick({"cmbNrPortu", "cmbSzybkoscTransmisji", "edTimeOutWysyl", "edTimeOutOdbier",
                 "cmbTrybBledow", "cmbWyborSterownika"},
                [this](ui::FormView&) { settingsChanged_ = true; });
        onClick("btnInfo", [](ui::FormView&) { btnInfoClick(); });
        onClick("btnUstawieniaDomyslne", [](ui::FormView& v) { applyDefaults(v); });
        onClick("btnTestuj2", [this](ui::FormView& v) { btnTestuj2Click(v); });
        onClick("btnTestWszystkie", [this](ui::FormView& v) { btnTestWszystkieClick(v); });
        onClick("btnUsunUstawionaDrukarke",
                [this](ui::FormView& v) { btnUsunUstawionaDrukarkeClick(v); });
        onClick("btnZmianaStawekVAT", [](ui::FormView& v) { btnZmianaStawekVATClick(v); });
        onClick("btnDataIGodzina", [](ui::FormView& v) { btnDataIGodzinaClick(v); });
        onClick("btnOk", [this](ui::FormView& v) { btnOkClick(v); });
        onClick("btnAnuluj", [](ui::FormView& v) { v.close(ui::mrCancel); });
        // Escape closes with mrCancel. Returning false leaves every other key to the form.
        onKey("form", [](ui::FormView& v, ui::Key key) {
            if (key != ui::Key::Escape) return false;
            v.close(ui::mrCancel);
            return true;
        });
    }

  private:
    void prepare(ui::FormView& v) {
        // A nonzero result means no usable configuration, so the defaults are shown with NIE and
        // BRAK.
        const int32_t rc = config_.readPrinterConfig(true, "");
        // Ports are listed before either branch, because both branches select in cmbNrPortu.
        listPorts(v);
        if (rc != 0) {
            v.setCaption("lbTakNie", "NIE");
            v.setCaption("lbCOMDrukarka", "BRAK");
            applyDefaults(v);
            v.setCaption("lbCOMNazwa", v.text("cmbNrPortu"));
        } else {
            fillFromConfiguration(v);
            // With a saved configuration the dialog starts as unchanged, so OK alone runs no test.
            settingsChanged_ = false;
        }
        // The single test is offered only while the printer is not identified. The date and VAT
        // checks are offered only once it is.
        v.setEnabled("btnTestuj2", !identified_);
        v.setEnabled("btnDataIGodzina", identified_);
        v.setEnabled("btnZmianaStawekVAT", identified_);
    }

    // The ports that could be opened; each one another program holds, or
    // that this user may not open, is named in a message.
    static void listPorts(ui::FormView& v) {
        const std::vector<std::string> names = platform::systemSerialPorts();
        std::vector<std::string> usable;
        for (const auto& name : names) {
            const platform::SerialPortProbe probe = platform::probeSerialPort(name);
            if (probe.access == platform::SerialPortProbe::Access::Available)
                usable.push_back(name);
            else if (const std::string problem = portProblemText(name, probe); !problem.empty())
                say(problem, ui::MessageKind::Error);
        }
        // Reported only when the system lists no ports at all. Ports that are listed but unusable
        // just leave the list short.
        if (names.empty())
            say("W komputerze brak portów szeregowych!"_cp1250, ui::MessageKind::Error);
        // Sorted by name, ignoring case, so "com10" comes before "COM2".
        std::sort(usable.begin(), usable.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
        v.setItems("cmbNrPortu", usable);
    }

    void fillFromConfiguration(ui::FormView& v) {
        const TParametry& s = config_.settings;
        // The port of the configuration by its name (the list holds only the
        // ports that opened, so a position would name another one).
        selectEntry(v, "cmbNrPortu", "COM" + std::to_string(s.PortNumber));
        selectEntry(v, "cmbSzybkoscTransmisji", std::to_string(s.BaudRate));
        selectEntry(v, "cmbTrybBledow", std::to_string(s.ErrorMode));
        v.setText("edTimeOutWysyl", std::to_string(s.SendTimeout));
        v.setText("edTimeOutOdbier", std::to_string(s.ReceiveTimeout));
        // The matching template's index is used directly as the driver list position. With no
        // match, no driver stays selected.
        v.setIndex("cmbWyborSterownika", -1);
        for (int i = 0; i < kTemplateCount; ++i) {
            if (templateDriverFile(i) == s.DriverFile) {
                v.setIndex("cmbWyborSterownika", i);
                break;
            }
        }
        v.setCaption("lbTakNie", "TAK");
        v.setCaption("lbCOMDrukarka", s.PrinterName);
        // lbCOMNazwa shows what the port box now holds, not the saved port number.
        v.setCaption("lbCOMNazwa", v.text("cmbNrPortu"));
    }

    static void applyDefaults(ui::FormView& v) {
        // Index 0 is the first usable port by name and the first speed, 9600. The time-outs become
        // 8 and the error mode 1, the mode btnInfo recommends.
        if (!v.items("cmbNrPortu").empty()) v.setIndex("cmbNrPortu", 0);
        if (!v.items("cmbSzybkoscTransmisji").empty()) v.setIndex("cmbSzybkoscTransmisji", 0);
        v.setText("edTimeOutWysyl", "8");
        v.setText("edTimeOutOdbier", "8");
        selectEntry(v, "cmbTrybBledow", "1");
    }

    // Handles changes of speed, time-outs, error mode and driver, and also ends cmbNrPortuChange.
    void cmbSzybkoscTransmisjiChange(ui::FormView& v) {
        settingsChanged_ = true;
        v.setEnabled("btnTestuj2", true);
    }

    void cmbNrPortuChange(ui::FormView& v) {
        const std::string port = v.text("cmbNrPortu");
        v.setCaption("lbCOMNazwa", port);
        // The printer recorded for this port, empty when there is none.
        const std::string name = config_.readPortPrinter(port);
        if (!name.empty()) {
            v.setCaption("lbCOMDrukarka", name);
            // The settings of the printer recorded for this port.
            config_.readPrinterConfig(false, name);
            const TParametry& s = config_.settings;
            selectEntry(v, "cmbSzybkoscTransmisji", std::to_string(s.BaudRate));
            selectEntry(v, "cmbTrybBledow", std::to_string(s.ErrorMode));
            v.setText("edTimeOutWysyl", std::to_string(s.SendTimeout));
            v.setText("edTimeOutOdbier", std::to_string(s.ReceiveTimeout));
            selectDriver(v, s.DriverFile);
        } else {
            v.setCaption("lbCOMDrukarka", "BRAK");
            v.setIndex("cmbWyborSterownika", -1);
        }
        // TAK only when this port's printer is the active one. An empty name never counts, even if
        // the active name is also empty.
        v.setCaption("lbTakNie",
                     !name.empty() && name == config_.active.PrinterName ? "TAK" : "NIE");
        cmbSzybkoscTransmisjiChange(v);
    }

    // The entered values, in the order port, speed, send and receive
    // time-out, error mode, driver; the first failure is shown.
    static bool valuesEntered(ui::FormView& v) {
        // A list counts as entered when it has a selection. The warning starts with the caption of
        // the list's label.
        auto present = [&](const char* list, const char* label) {
            if (v.index(list) >= 0) return true;
            say(v.caption(label) + "\r" + "Proszę podać dane!"_cp1250, ui::MessageKind::Warning);
            return false;
        };
        auto positive = [&](const char* box, const char* message) {
            const auto value = ui::numberBoxValue(v.text(box));
            // Only positive whole numbers pass: "8" passes, while "0", "2.5" and a box without a
            // number fail.
            if (value && *value > 0 && *value == static_cast<int>(*value)) return true;
            say(message, ui::MessageKind::Warning);
            return false;
        };
        // && stops at the first missing value, so each attempt shows one warning at most.
        return present("cmbNrPortu", "lbNrPortu") &&
               present("cmbSzybkoscTransmisji", "lbSzybkTransmisji") &&
               positive("edTimeOutWysyl",
                        "Wartość czasu oczekiwania na wysłanie musi być większa od zera!\r\nProszę "
                        "zmienić jego wartość."_cp1250) &&
               positive("edTimeOutOdbier",
                        "Wartość czasu oczekiwania na odbiór musi być większa od zera!\r\nProszę "
                        "zmienić jego wartość."_cp1250) &&
               present("cmbTrybBledow", "lbTrybBledow") &&
               present("cmbWyborSterownika", "lbWyborSterownika");
    }

    // The braces fill DriverTestValues in field order. The driver is the list entry cut at \xA0.
    static DriverTestValues testValues(ui::FormView& v) {
        return {v.text("cmbNrPortu"),     v.text("cmbSzybkoscTransmisji"),
                v.text("edTimeOutWysyl"), v.text("edTimeOutOdbier"),
                v.text("cmbTrybBledow"),  driverFileOf(v.text("cmbWyborSterownika"))};
    }

    // A tested driver in use (or not) and what the buttons then offer.
    void settle(ui::FormView& v, bool activated) {
        // After success the single test stays off until a change, and the date and VAT checks
        // open. After failure settingsChanged_ stays true, so OK tests again. printerIdentified()
        // is state outside this form, so the outcome outlives the dialog.
        v.setEnabled("btnTestuj2", !activated);
        v.setEnabled("btnZmianaStawekVAT", activated);
        v.setEnabled("btnDataIGodzina", activated);
        settingsChanged_ = !activated;
        printerIdentified() = activated;
    }

    void showActivated(ui::FormView& v, const std::string& port) {
        v.setCaption("lbTakNie", "TAK");
        v.setCaption("lbCOMDrukarka", config_.settings.PrinterName);
        v.setCaption("lbCOMNazwa", port);
    }

    // Closes with mrOk whether the test passed, failed or was declined. A failed test has already
    // erased the active printer.
    void btnOkClick(ui::FormView& v) {
        if (settingsChanged_) testAndActivate(v);
        v.close(ui::mrOk);
    }

    // The opening of both tests, under a disabled panel: the values entered
    // (a driver chosen among them) and the deletion of the old settings
    // confirmed. False when the test does not run.
    bool readyToTest(ui::FormView& v) {
        // Disabled at once. Missing values re-enable it through settle(false), a declined question
        // re-enables it directly, and on success it stays off for the caller.
        v.setEnabled("btnTestuj2", false);
        if (!valuesEntered(v)) {
            settle(v, false);
            return false;
        }
        if (!confirmed(kConfirmDelete)) {
            v.setEnabled("btnTestuj2", true);
            return false;
        }
        return true;
    }

    void testAndActivate(ui::FormView& v) {
        // Constructed first, so the panel stays disabled through the question, the test and the
        // messages.
        PanelDisabled panel(v);
        if (!readyToTest(v)) return;
        DriverTestValues values = testValues(v);
        int rc = 1;
        {
            // The inner scope closes the wait window before any message box is shown.
            ui::WaitWindowScope wait("Port: " + values.portName +
                                     "   sterownik: " + values.driverFile + "\r" + kChecking);
            rc = testDriverShowingBoxes(v, values, false);
        }
        if (rc == 0) {
            // Captions change only when setActivePrinter succeeds. settle below still follows rc
            // alone.
            if (setActivePrinter(config_)) showActivated(v, values.portName);
        } else {
            say("Podłączenie sterownika nie powiodło się.\rPrzyczyną może być nieprawidłowe "
                "podłączenie drukarki\rlub drukarka jest w trybie OFFLINE.\rProszę sprawdzić "
                "drukarkę i jej podłączenie."_cp1250,
                ui::MessageKind::Information);
            config_.eraseActivePrinter();
            // The port records erased are those of every port in the list, not only the tested
            // one.
            config_.erasePortPrinters(v.items("cmbNrPortu"));
        }
        settle(v, rc == 0);
    }

    // values passes by reference, and its time-outs are written back to the boxes after the test.
    // Any change testDriver makes to them therefore shows in the form.
    int testDriverShowingBoxes(ui::FormView& v, DriverTestValues& values, bool autoDefaults) {
        const int rc =
            testDriver(config_, testBinding(), values, autoDefaults, hostDriverDirectory());
        v.setText("edTimeOutWysyl", values.sendTimeout);
        v.setText("edTimeOutOdbier", values.receiveTimeout);
        return rc;
    }

    // Unlike testAndActivate, this writes the chosen template with the entered values straight
    // into the host configuration file and loads the driver through the service binding. Success
    // means the driver gave a unique number.
    void btnTestuj2Click(ui::FormView& v) {
        PanelDisabled panel(v);
        if (!readyToTest(v)) return;
        // Read before the wait window. The list position is used as the template index.
        const int index = v.index("cmbWyborSterownika");
        {
            ui::WaitWindowScope wait("Port: " + v.text("cmbNrPortu") + "   sterownik: " +
                                     v.text("cmbWyborSterownika") + "\r\n" + kChecking);
            writeTemplate(
                index,
                {v.text("cmbNrPortu"), v.text("cmbSzybkoscTransmisji"), v.text("edTimeOutWysyl"),
                 v.text("edTimeOutOdbier"), v.text("cmbTrybBledow")},
                hostConfigFile());
            int32_t rc = serviceBinding().load(hostDriverDirectory());
            if (rc == 0) {
                DfText number = nullptr;
                // _dfNumerUnikatowy serves as the probe. A nonzero code from the load or from it
                // shows its error text and ends the handler, with btnTestuj2 still disabled.
                rc = localBackend()._dfNumerUnikatowy(&number);
                platform::text::release(number);
            }
            if (rc != 0) {
                say(errorText(rc), ui::MessageKind::Warning);
                return;
            }
        }
        // The message names the template's driver file rather than the list entry.
        say("Aktywna drukarka to:\r\n" + templateDriverFile(index), ui::MessageKind::Information);
        settle(v, true);
    }

    void btnTestWszystkieClick(ui::FormView& v) {
        // Declared before PanelDisabled, so on leaving, the panel is re-enabled first and this
        // button after it.
        struct Reenabled {
            ui::FormView& v;
            ~Reenabled() { v.setEnabled("btnTestWszystkie", true); }
        } reenabled{v};
        v.setEnabled("btnTestWszystkie", false);
        PanelDisabled panel(v);
        if (!confirmed("Podczas dynamicznego sprawdzania sterowników do drukarek\rustawiane są "
                       "domyślne parametry transmisji.\rCzy chcesz kontynuować sprawdzanie "
                       "sterowników?"_cp1250))
            return;
        // The configuration file is deleted only after the confirmation, so a declined search
        // keeps it. Any search that starts begins with no configuration.
        deleteConfig();
        applyDefaults(v);
        bool activated = false, lastFailed = false;
        {
            ui::WaitWindowScope wait("");
            const auto ports = v.items("cmbNrPortu");
            const auto drivers = v.items("cmbWyborSterownika");
            // Ports are the outer loop and drivers the inner one. The first pair that tests 0
            // stops both, since activated ends the outer condition.
            for (size_t p = 0; p < ports.size() && !activated; ++p) {
                v.setIndex("cmbNrPortu", static_cast<int>(p));
                for (size_t d = 0; d < drivers.size(); ++d) {
                    // The first entry where containsText finds "winseria" and every entry after it
                    // are never tried.
                    if (containsText(drivers[d], "winseria")) break;
                    v.setIndex("cmbWyborSterownika", static_cast<int>(d));
                    DriverTestValues values = testValues(v);
                    ui::setWaitText("Port: " + values.portName +
                                    "   sterownik: " + values.driverFile + "\r" + kChecking);
                    // Unlike the single test, autoDefaults is true here. The first success sets
                    // activated even when setActivePrinter then fails.
                    if (testDriverShowingBoxes(v, values, true) == 0) {
                        if (setActivePrinter(config_)) showActivated(v, values.portName);
                        activated = true;
                        break;
                    }
                    // With no ports, or no driver tried, lastFailed stays false. Then no message
                    // is shown and the buttons stay as they were.
                    lastFailed = true;
                }
            }
        }
        if (activated) {
            settle(v, true);
        } else if (lastFailed) {
            say("Żaden ze sterowników nie został podłączony.\rPrzyczyną może być nieprawidłowe "
                "podłączenie drukarki,\rdrukarka jest w trybie OFFLINE lub brak jest\rsterownika "
                "do aktualnie sprawdzanej drukarki.\rProszę sprawdzić drukarkę i jej "
                "podłączenie."_cp1250,
                ui::MessageKind::Information);
            v.setEnabled("btnTestuj2", true);
            printerIdentified() = false;
        }
    }

    // A deletion failure becomes a FormError with its text, which ends the handler. In
    // btnUsunUstawionaDrukarkeClick that skips the defaults and the captions.
    void deleteConfig() {
        try {
            config_.deleteConfigFile();
        } catch (const std::exception& e) {
            throw ui::FormError(e.what());
        }
    }

    void btnUsunUstawionaDrukarkeClick(ui::FormView& v) {
        if (!confirmed("Czy na pewno chcesz usunąć aktywną drukarkę?"_cp1250)) return;
        deleteConfig();
        applyDefaults(v);
        v.setCaption("lbTakNie", "NIE");
        v.setCaption("lbCOMDrukarka", "BRAK");
        v.setCaption("lbCOMNazwa", v.text("cmbNrPortu"));
        // settle(false) marks the settings changed, so OK afterwards tests again.
        settle(v, false);
    }

    static void btnDataIGodzinaClick(ui::FormView& v) {
        PanelDisabled panel(v);
        // The driver is loaded through the service binding; a load failure returns without a
        // message.
        if (serviceBinding().load(hostDriverDirectory()) != 0) return;
        int32_t hour = 0, minute = 0, year = 0, month = 0, day = 0;
        int32_t rc = 0;
        {
            // The port is closed when this block ends, before any message box. _dfInicjujPort's
            // own result is not checked.
            PortClosedAtEnd port;
            localBackend()._dfInicjujPort();
            rc = localBackend()._dfPobierzCzas(&hour, &minute);
            // The date is asked for only after the time was read successfully.
            if (rc == 0) rc = localBackend()._dfPobierzDate(&year, &month, &day);
        }
        if (rc != 0) {
            say("Nie można pobrać daty i czasu drukarki, ponieważ\rnie ma połączenia z drukarką. "
                "Proszę sprawdzić\rpodłączenie drukarki."_cp1250,
                ui::MessageKind::Warning);
            return;
        }
        const platform::CivilDateTime now = platform::decodeDateTime(platform::now());
        // The printer counts years from 2000, so 24 becomes 2024.
        const int printerYear = year + 2000;
        auto yymmdd = [](int y, int m, int d) {
            return twoDigits(y) + "." + twoDigits(m) + "." + twoDigits(d);
        };
        auto dateOf = [](int y, int m, int d) {
            return std::to_string(y) + "." + twoDigits(m) + "." + twoDigits(d);
        };
        auto timeOf = [](int h, int m) { return twoDigits(h) + ":" + twoDigits(m); };
        const std::string computer =
            dateOf(now.year, now.month, now.day) + "   " + timeOf(now.hour, now.minute);
        // Dates are compared as two-digit yy.mm.dd strings: printer 24/5/3 and computer 2024-05-03
        // both give "24.05.03".
        if (yymmdd(printerYear, month, day) != yymmdd(now.year, now.month, now.day)) {
            say("Różnica czasu wynosi więcej niż jeden dzień.\rProszę poprawić ustawienia "
                "czasu."_cp1250,
                ui::MessageKind::Information);
        } else if (hour == now.hour && minute == now.minute) {
            say("Czas ustawiony na drukarce nie różni się od czasu \rustawionego na "
                "komputerze\r"_cp1250 +
                    computer,
                ui::MessageKind::Information);
        } else {
            // Otherwise both date-times are shown, each with a four-digit year.
            say("Czas na komputerze: " + computer + "\r" + "Czas na drukarce:   " +
                    dateOf(printerYear, month, day) + "   " + timeOf(hour, minute),
                ui::MessageKind::Information);
        }
    }

    static void btnZmianaStawekVATClick(ui::FormView& v) {
        PanelDisabled panel(v);
        if (serviceBinding().load(hostDriverDirectory()) != 0) return;
        // Declared after the load check, so the port is closed on every way out of this handler
        // once a driver is loaded.
        PortClosedAtEnd port;
        std::string name;
        internal::printerName(name);
        // An empty printer name ends the handler without a message.
        if (name.empty()) return;
        // OMEGA printers give integer rates for A to E, with F exempt. The others give real rates
        // for A to F, with G exempt. Only the first five or six array values are shown.
        if (containsText(name, "OMEGA")) {
            int32_t rates[6] = {};
            if (internal::taxRatesInteger(rates) != 0) {
                say("Nie można pobrać informacji o stawkach podatkowych  z drukarki!"_cp1250,
                    ui::MessageKind::Information);
                return;
            }
            say("Stawki podatkowe: \r" + ratesText({rates, rates + 5}, "ABCDE") + "F: ZW",
                ui::MessageKind::Information);
        } else {
            double rates[7] = {};
            if (internal::taxRatesReal(rates) != 0) {
                say("Nie można pobrać informacji po stawkach podatkowych  z drukarki!"_cp1250,
                    ui::MessageKind::Information);
                return;
            }
            say("Stawki podatkowe: \r" + ratesText({rates, rates + 6}, "ABCDEF") + "G: ZW",
                ui::MessageKind::Information);
        }
    }

    static void btnInfoClick() {
        say("UWAGA!\rParametr ten nie dotyczy drukarek ELZAB OMEGA.\r\rTryby obsługi błędów: "
            "\r0: wystąpienie błędu w trakcie realizacji sekwencji powoduje \r    wyświetlenie "
            "komunikatu i zatrzymanie przetwarzania, aż do naciśnięcia klawisza OK,\r1: "
            "wystąpienie błędu nie daje komunikatu i nie zawiesza przetwarzania.\r2: wystąpienie "
            "błędu w trakcie realizacji sekwencji powoduje wyświetlenie \r    komunikatu i "
            "zatrzymanie przetwarzania aż do naciśnięcia klawisza OK,\r3: wystąpienie błędu nie "
            "daje komunikatu i nie zawiesza przetwarzania.\r\rPożądane jest ustawienie trybu nr: "
            "1."_cp1250,
            ui::MessageKind::Information);
    }

    // A reference to the ConfigFile that showConfigDialog passes in; every read and erase goes
    // through it.
    ConfigFile& config_;
    // The identification state at opening. Only prepare reads it; later states go to
    // printerIdentified().
    bool identified_;
    // Set by any touch of a transmission value; it decides whether OK tests.
    bool settingsChanged_ = false;
};

}  // namespace

// Each entry is the driver file, a \xA0 separator, then a description. fillFromConfiguration and
// btnTestuj2Click take position i as template i.
const std::vector<std::string>& driverEntries() {
    static const std::vector<std::string> entries = {
        "pemlo.dll\xA0    (POSNET v 18.1)",          "tirvan.dll\xA0   (POSNET THERMAL v 39.1)",
        "glasket.dll\xA0  (Omega, FP600)",           "hovrin.dll\xA0   (Omega 2001)",
        "kavrel.dll\xA0   (Optimus VIVO)",           "sodrin.dll\xA0   (POSNET THERMAL v 1.01)",
        "quindle.dll\xA0  (TORELL-DUO-PRO v 3.00F)",
    };
    return entries;
}

std::string driverFileOf(const std::string& entry) {
    // The text before the first \xA0, or the whole entry when there is none, because npos makes
    // substr take everything.
    return entry.substr(0, entry.find('\xA0'));
}

// Empty for an available port, or for any access other than InUse and NoPermission. The
// NoPermission text names the device and, when known, the group to join.
std::string portProblemText(const std::string& name, const platform::SerialPortProbe& probe) {
    using Access = platform::SerialPortProbe::Access;
    if (probe.access == Access::InUse)
        return "Port " + name + " jest aktualnie wykorzystywany przez inny program.\r\n";
    if (probe.access != Access::NoPermission) return "";
    std::string text = "Brak uprawnień do portu "_cp1250 + name + " (" + probe.device + ").\r\n";
    if (probe.group.empty())
        return text + "Poproś administratora o prawo odczytu i zapisu tego urządzenia."_cp1250;
    return text + "Dodaj użytkownika do grupy "_cp1250 + probe.group + " (adduser LOGIN " +
           probe.group + ") i zaloguj się ponownie."_cp1250;
}

// Rates come in hundredths: 2300 gives "A: 23.00" with the system's decimal separator. Values that
// fall below 0 or above 99 after division, such as -100 or 10000, show as undefined. The loop
// stops at the shorter of the two inputs.
std::string ratesText(const std::vector<double>& hundredths, const std::string& letters) {
    std::string text;
    for (size_t i = 0; i < hundredths.size() && i < letters.size(); ++i) {
        const double x = hundredths[i] / 100;
        text += letters[i];
        if (x < 0 || x > 99) {
            text += ": niezdefiniowana";
        } else {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f", x);
            text += ": " + platform::withSystemSeparator(buffer);
        }
        text += "\r";
    }
    return text;
}

// The control names here must match those wired in TfrmLedgixKonfig. Parents place controls in
// pnlGlowny, the panel that PanelDisabled toggles, or in the transmission group.
ui::FormDescription configurationForm() {
    using ui::ControlKind;
    ui::FormDescription f;
    f.name = "TfrmLedgixKonfig";
    f.caption = "Konfiguracja drukarki fiskalnej";
    auto hinted = [](ui::ControlDescription c, std::string hint) {
        c.hint = std::move(hint);
        return c;
    };
    auto bitmap = [](const char* name, std::string caption, int row) {
        auto b = ui::button(name, std::move(caption), row);
        b.kind = ControlKind::BitmapButton;
        b.parent = "pnlGlowny";
        return b;
    };
    // Port and error mode are sorted lists. The speed and driver lists keep their given order,
    // which the template index relies on for drivers.
    auto sortedList = [](const char* name, std::vector<std::string> items, int row) {
        auto l = ui::list(name, std::move(items), row);
        l.sorted = true;
        l.parent = "gbParametryTransmisji";
        return l;
    };
    auto timeout = [](const char* name, int row) {
        auto n = ui::number(name, 2, 0, false, row);
        n.parent = "gbParametryTransmisji";
        return n;
    };
    const char* gb = "gbParametryTransmisji";
    auto speed = ui::inside(ui::list("cmbSzybkoscTransmisji", {"9600", "19200"}, 1), gb);
    auto drivers = ui::inside(ui::list("cmbWyborSterownika", driverEntries(), 5), gb);
    auto portName = ui::inside(ui::label("lbCOMNazwa", "", 6), "pnlGlowny");
    portName.alignment = ui::Alignment::Center;
    portName.bold = true;
    auto yesNo = ui::inside(ui::label("lbTakNie", "", 8), "pnlGlowny");
    yesNo.alignment = ui::Alignment::Center;
    auto testAll = bitmap("btnTestWszystkie", "Sprawdź\r\nwszys&tkie sterowniki"_cp1250, 9);
    auto cancel = bitmap("btnAnuluj", "&Anuluj", 11);
    // Marked cancel and default only. The actual closing is done by the btnAnuluj and btnOk click
    // handlers.
    cancel.isCancel = true;
    auto ok = bitmap("btnOk", "O&K", 11);
    ok.isDefault = true;
    f.controls = {
        ui::container(ControlKind::Panel, "pnlGlowny", "", 0),
        ui::inside(ui::container(ControlKind::Group, gb, "&Parametry transmisji", 0), "pnlGlowny"),
        ui::inside(ui::label("lbNrPortu", "&Numer portu:", 0), gb),
        hinted(sortedList("cmbNrPortu", {}, 0),
               "Wyświetla wszelkie istniejące w komputerze \r\nporty szeregowe"_cp1250),
        ui::inside(ui::label("lbSzybkTransmisji", "&Szybkość transmisji:"_cp1250, 1), gb),
        hinted(speed, "Szybkość transmisji w porcie szeregowym"_cp1250),
        ui::inside(ui::label("lbTimeouty", "Limit czasu oczekiwania na:", 2), gb),
        ui::inside(ui::label("lbWysylania", "&wysłanie:"_cp1250, 3), gb),
        hinted(timeout("edTimeOutWysyl", 3),
               "Limit czasu oczekiwania na wysłanie, \r\nwartość musi być większa od zera"_cp1250),
        ui::inside(ui::label("lbOdbierania", "&odbiór:"_cp1250, 3), gb),
        hinted(timeout("edTimeOutOdbier", 3),
               "Limit czasu oczekiwania na odbiór, \r\nwartość musi być większa od zera"_cp1250),
        ui::inside(ui::label("lbTrybBledow", "Tryb obsługi &błędów:"_cp1250, 4), gb),
        hinted(sortedList("cmbTrybBledow", {"0", "1", "2", "3"}, 4),
               "Wybór trybu obsługi błędów \r\n(nie dotyczy drukarek firmy ELZAB)"_cp1250),
        hinted(ui::inside(ui::button("btnInfo", "&Info", 4), gb),
               "Informacje dotyczące trybu obsługi błędów"_cp1250),
        ui::inside(ui::label("lbWyborSterownika", "Wybó&r sterownika:"_cp1250, 5), gb),
        hinted(drivers, "Lista dostępnych sterowników do drukarek fiskalnych"_cp1250),
        ui::inside(ui::label("lbNazwaPortu", "Nazwa portu:", 6), "pnlGlowny"),
        portName,
        ui::inside(ui::label("Label1", "Drukarka:", 7), "pnlGlowny"),
        ui::inside(ui::label("lbCOMDrukarka", "", 7), "pnlGlowny"),
        ui::inside(ui::label("lbAktywna", "Czy aktywna:", 8), "pnlGlowny"),
        yesNo,
        hinted(ui::inside(ui::button("btnUstawieniaDomyslne", "Ustawienia &domyślne"_cp1250, 9),
                          "pnlGlowny"),
               "Zmiana ustawień na domyślne"_cp1250),
        hinted(bitmap("btnTestuj2", "&Zastosuj", 9),
               "Testuje jeden wybrany sterownik z wybranymi \r\nprzez użytkownika parametrami "
               "transmisji"_cp1250),
        hinted(testAll, "Testuje wszystkie sterowniki z domyślnymi \r\nparametrami transmisji"),
        hinted(bitmap("btnUsunUstawionaDrukarke", "&Usuń\r\nustawioną drukarkę"_cp1250, 10),
               "Usunięcie ustawionej aktywnej drukarki"_cp1250),
        hinted(bitmap("btnZmianaStawekVAT", "Sprawdź stawki &VAT"_cp1250, 10),
               "Sprawdzenie stawek VAT ustawionych na \r\ndrukarce fiskalnej"_cp1250),
        hinted(bitmap("btnDataIGodzina", "Porównaj datę i &czas"_cp1250, 10),
               "Porównanie daty i czasu ustawionych na drukarce\r\nz datą i czasem ustawionymi "
               "na komputerze"_cp1250),
        ok,
        cancel,
    };
    return f;
}

void showConfigDialog(bool identified) {
    const ui::FormDescription form = configurationForm();
    TfrmLedgixKonfig logic(processConfig(), identified);
    // The modal result is dropped. OK has already tested and activated inside the form when
    // needed.
    ui::runForm(form, logic);
}

}  // namespace ledgix::forms
