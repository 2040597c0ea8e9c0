/*
 * Builds a three-tab settings form and runs it with handlers that link its controls to the printer
 * session. Each showing loads the transmission settings, opens the first tab and re-reads the
 * printer's rates, counters and totals. Editing stays off until the user presses Edit, and Edit
 * works only when that read succeeded. Saving the transmission settings writes them to the
 * session's settings. Sending the rates goes to the printer first, and only after the printer
 * accepts them are they written to the tax-rate file. The free functions compute what a control
 * shows, with no form involved.
 */
#include "driver/forms/settings_dialog.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "driver/notifier.h"
#include "driver/printer.h"
#include "platform/cp1250_literal.h"
#include "platform/ini_file.h"
#include "platform/regional_settings.h"
#include "ui/form_view.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace driver::forms {
namespace {

constexpr char kTabs[] = "pgcUstawienia";
constexpr char kPort[] = "cbNumerPortu";
constexpr char kSpeed[] = "cbSzybkoscTrans";
constexpr char kSendTimeout[] = "medTimeOWysyl";
constexpr char kReceiveTimeout[] = "medTimeOOdb";
constexpr char kEdit[] = "btnEdytuj";
constexpr char kCancel[] = "btnAnuluj";
constexpr char kSendRates[] = "btnZapiszStawkiDoDrukarki";
constexpr char kLastTransaction[] = "lbOstatniaTrans";
constexpr char kRateG[] = "medStawkaG";
constexpr char kVersion[] = "lbWersjaDrukarki";
// Indexed 0 to 6 for rates A to G, so the name helpers below build control names from a rate
// number.
constexpr char kLetters[] = "ABCDEFG";
constexpr int kEditableRates = 6;  // A to F; G is always the exempt one

const char* const kSpeeds[] = {"9600", "19200"};
const char* const kTotals[] = {"edTOT1", "edTOT2", "edTOT3", "edTOT4",
                               "edTOT5", "edTOT6", "edTOT7"};

// rateBox(2) is "medStawkaC"; rateBox(6) is "medStawkaG", the same control as kRateG.
std::string rateBox(int rate) {
    return std::string("medStawka") + kLetters[rate];
}
std::string rateCheck(int rate) {
    return std::string("cb") + kLetters[rate];
}

// Hundredths in two decimals with the system's separator.
std::string hundredths(int64_t value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value) / 100.0);
    return platform::withSystemSeparator(buffer);
}

// A right-aligned, read-only edit box placed on the second tab (index 1).
ui::ControlDescription readOnlyBox(const char* name, int row) {
    auto c = ui::inside(ui::edit(name, row), kTabs, 1);
    c.readOnly = true;
    c.alignment = ui::Alignment::Right;
    return c;
}

// A whole number of seconds in a time-out box; 0 when empty.
int32_t seconds(const std::string& text) {
    const auto value = ui::numberBoxValue(text);
    if (!value || *value < 0 || *value > 9999) return 0;
    return static_cast<int32_t>(std::lround(*value));
}

}  // namespace

// When the information was not read, the caption and colour reset to their defaults, so a result
// from an earlier read is not left on screen. Once read, any value other than 1 counts as voided.
LastTransactionShown lastTransactionShown(bool read, int32_t lastTransaction) {
    if (!read) return {"Ostatnia transakcja", ui::kDefaultColor};
    if (lastTransaction == 1) return {"Ostatnia transakcja OK", ui::rgb(0, 128, 64)};
    return {"Ostatnia transakcja UNIEWAŻNIONA"_cp1250, ui::rgb(255, 0, 128)};
}

// Hundredths: 2300 gives "23.00", active; 10000 gives "100.00", inactive. Whole percents: 23 gives
// "23", active; 100 gives "1.00", inactive.
RateShown rateShown(int32_t rate, bool hundredthsRead) {
    if (hundredthsRead) return {hundredths(rate), rate >= 0 && rate <= 9999};
    if (rate >= 0 && rate <= 99) return {std::to_string(rate), true};
    return {hundredths(rate), false};
}

// 23 gives "2300", 8.5 gives "850", and -1 (a rate left empty) gives "".
std::string taxRateFileValue(double rate) {
    if (rate < 0) return {};
    if (rate == 0) return "0";
    return std::to_string(std::llround(rate * 100));
}

// Rates A to D go to keys "1" to "4", and E and F move up to keys "6" and "7".
std::array<std::string, 7> taxRateFileValues(const double rates[6]) {
    return {taxRateFileValue(rates[0]),
            taxRateFileValue(rates[1]),
            taxRateFileValue(rates[2]),
            taxRateFileValue(rates[3]),
            "-1",
            taxRateFileValue(rates[4]),
            taxRateFileValue(rates[5])};
}

// The third argument of ui::inside picks the tab: none for the first, 1 for rates and information,
// 2 for printer settings.
ui::FormDescription settingsDialogDescription(const PrinterProfile& profile) {
    ui::FormDescription f;
    f.name = kSettingsDialog;
    f.caption = profile.dialogs.settingsCaption;
    auto& c = f.controls;
    c.push_back(ui::tabs(
        kTabs, {"Ustawienia transmisji", "Stawki VAT i inne informacje", "Ustawienia drukarki"}));

    // Transmission.
    c.push_back(ui::inside(ui::label("lbNumerPortu", "Port szeregowy:", 0), kTabs));
    c.push_back(ui::inside(ui::list(kPort, {"COM1", "COM2"}, 0), kTabs));
    c.push_back(ui::inside(ui::label("lbSzybkoscTrans", "Szybkość transmisji:"_cp1250, 1), kTabs));
    c.push_back(ui::inside(ui::list(kSpeed, {kSpeeds[0], kSpeeds[1]}, 1), kTabs));
    c.push_back(ui::inside(ui::label("lbTimeOWysyl", "Limit czasu wysyłania:"_cp1250, 2), kTabs));
    c.push_back(ui::inside(ui::number(kSendTimeout, 4, 0, false, 2), kTabs));
    c.push_back(ui::inside(ui::label("lbTimeOOdb", "Limit czasu odbierania:", 3), kTabs));
    c.push_back(ui::inside(ui::number(kReceiveTimeout, 4, 0, false, 3), kTabs));
    c.push_back(ui::inside(ui::button("btnZapisz", "Zapisz", 4), kTabs));

    // Rates and other information.
    c.push_back(ui::inside(ui::label("lbStawkaAktywna", "Stawka aktywna:", 0), kTabs, 1));
    // One row per rate, rows 1 to 7. A to F get number boxes with two decimals. G gets a plain
    // edit box that is disabled and read-only, so its "zw" can never be changed.
    for (int i = 0; i < 7; ++i) {
        const int row = i + 1;
        c.push_back(ui::inside(
            ui::label(std::string("lb") + kLetters[i], std::string(1, kLetters[i]) + ":", row),
            kTabs, 1));
        auto box = i < kEditableRates ? ui::number(rateBox(i), 3, 2, true, row)
                                      : ui::edit(rateBox(i), row);
        box.enabled = false;
        if (i == kEditableRates) box.readOnly = true;
        c.push_back(ui::inside(box, kTabs, 1));
        auto active = ui::inside(ui::check(rateCheck(i), "", row), kTabs, 1);
        active.enabled = false;
        // G's check starts ticked and stays that way, because setEditing and the constructor only
        // touch the checks of A to F.
        active.checked = i == kEditableRates;
        c.push_back(active);
    }
    // Edit, Cancel and Send share row 8. Cancel and Send start disabled, and setEditing turns them
    // on and off together.
    c.push_back(ui::inside(ui::button(kEdit, "&Edytuj", 8), kTabs, 1));
    auto cancel = ui::inside(ui::button(kCancel, "A&nuluj", 8), kTabs, 1);
    cancel.enabled = false;
    c.push_back(cancel);
    auto send = ui::inside(ui::button(kSendRates, "Zapi&sz", 8), kTabs, 1);
    send.enabled = false;
    c.push_back(send);
    c.push_back(ui::inside(ui::label("lbGotowka", "Gotówka:"_cp1250, 9), kTabs, 1));
    c.push_back(readOnlyBox("edGotowka", 9));
    c.push_back(ui::inside(ui::label("lbZerowania", "Zerowania pamięci"_cp1250, 10), kTabs, 1));
    c.push_back(readOnlyBox("edZerowania", 10));
    // The totalizers fill rows 11 to 17; refreshRates finds their boxes through kTotals.
    for (int i = 0; i < 7; ++i) {
        const int row = 11 + i;
        c.push_back(ui::inside(ui::label(std::string("lbTOT") + std::to_string(i + 1),
                                         std::string("Totalizer ") + kLetters[i] + ":", row),
                               kTabs, 1));
        c.push_back(readOnlyBox(kTotals[i], row));
    }
    auto fiscal = ui::inside(ui::check("cbTrybFiskalny", "Tryb fiskalny", 18), kTabs, 1);
    // Whether the box can be ticked depends on the profile, while refreshRates always sets its
    // ticked state from the printer.
    fiscal.enabled = profile.dialogs.fiscalModeEnabled;
    c.push_back(fiscal);
    c.push_back(
        ui::inside(ui::label("lbLicznikParagonow", "Licznik paragonów:"_cp1250, 19), kTabs, 1));
    auto receipts = readOnlyBox("edLicznikParagonow", 19);
    receipts.hint = "Licznik paragonów zerowany jest w trakcie fiskalizacji i zerowania RAM"_cp1250;
    c.push_back(receipts);
    auto last = ui::inside(ui::label(kLastTransaction, "Ostatnia transakcja", 20), kTabs, 1);
    last.bold = true;
    c.push_back(last);

    // Printer settings.
    c.push_back(ui::inside(ui::container(ui::ControlKind::Group, "gbObslugaBledow",
                                         " Obsługa błędów drukarki: "_cp1250, 0),
                           kTabs, 2));
    c.push_back(ui::inside(
        ui::label("lbObslugaBledow",
                  "Zmiana sposobu obsługi błędów przez rukarkę. Komunikaty o błędach "
                  "zostają zablokowane. Po wystąpieniu błędu dalsze przetwarzanie nie "
                  "jest lokowane. Włącza możliwość pełnej diagnostyki przez aplikację."_cp1250,
                  0),
        "gbObslugaBledow"));
    c.push_back(
        ui::inside(ui::button("btnWylaczKomunikaty", "Wyłącz komunikaty o błędach"_cp1250, 1),
                   "gbObslugaBledow"));
    auto version = ui::inside(
        ui::container(ui::ControlKind::Group, "gbWersjaDrukarki", " Wersja drukarki: ", 1), kTabs,
        2);
    // The group and its button are both disabled for a profile without version reading. The click
    // handler checks the same flag as well.
    version.enabled = profile.dialogs.versionReadable;
    c.push_back(version);
    auto readVersion = ui::inside(
        ui::button("btnOdczytajWersje", "Odczytaj wersję drukarki"_cp1250, 0), "gbWersjaDrukarki");
    readVersion.enabled = profile.dialogs.versionReadable;
    c.push_back(readVersion);
    c.push_back(ui::inside(ui::label(kVersion, "", 0), "gbWersjaDrukarki"));
    c.push_back(ui::inside(
        ui::container(ui::ControlKind::Group, "gbObslugujacy", "  Obsługujący:  "_cp1250, 2), kTabs,
        2));
    c.push_back(ui::inside(ui::label("lbNazwiskoKasjera", "Nazwisko kasjera (max. 32 znaki): ", 0),
                           "gbObslugujacy"));
    auto name = ui::inside(ui::edit("edNazwiskoKasjera", 0), "gbObslugujacy");
    // The length limits match the captions: 32 characters for the name, 8 for the till number.
    name.maxLength = 32;
    c.push_back(name);
    c.push_back(
        ui::inside(ui::label("lbNrKasy", "Nr kasy (max 8 znaków):"_cp1250, 1), "gbObslugujacy"));
    auto till = ui::inside(ui::edit("edNrKasy", 1), "gbObslugujacy");
    till.maxLength = 8;
    c.push_back(till);
    c.push_back(
        ui::inside(ui::button("btnLogowanieKasjera", "Logowanie kasjera", 2), "gbObslugujacy"));
    c.push_back(
        ui::inside(ui::button("btnWylogowanieKasjera", "Wylogowanie kasjera", 2), "gbObslugujacy"));

    c.push_back(ui::container(ui::ControlKind::Panel, "pnlPrzyciski", "", 0));
    auto exit = ui::inside(ui::button("btnWyjscie", "&Wyjście"_cp1250, 0), "pnlPrzyciski");
    // Escape acts like this button, and its handler closes the form with mrCancel.
    exit.isCancel = true;
    c.push_back(exit);
    return f;
}

// Handlers are bound by control name. Only the checks of A to F get a click handler.
SettingsDialog::SettingsDialog(const PrinterProfile& profile, Printer& printer, Notifier& notifier)
    : profile_(profile), printer_(printer), notifier_(notifier) {
    onShown([this](ui::FormView& v) { FormShow(v); });
    onClick("btnZapisz", [this](ui::FormView& v) { btnZapiszClick(v); });
    onClick(kEdit, [this](ui::FormView& v) { btnEdytujClick(v); });
    onClick(kCancel, [this](ui::FormView& v) { btnAnulujClick(v); });
    onClick(kSendRates, [this](ui::FormView& v) { btnZapiszStawkiDoDrukarkiClick(v); });
    for (int i = 0; i < kEditableRates; ++i)
        onClick(rateCheck(i), [this, i](ui::FormView& v) { rateCheckClick(v, i); });
    onClick("btnWylaczKomunikaty", [this](ui::FormView& v) { btnWylaczKomunikatyClick(v); });
    onClick("btnOdczytajWersje", [this](ui::FormView& v) { btnOdczytajWersjeClick(v); });
    onClick("btnLogowanieKasjera", [this](ui::FormView& v) { cashierClick(v, true); });
    onClick("btnWylogowanieKasjera", [this](ui::FormView& v) { cashierClick(v, false); });
    onClick("btnWyjscie", [](ui::FormView& v) { v.close(ui::mrCancel); });
}

// Called at the start of every handler that talks to the printer.
void SettingsDialog::reopenIfVanished() {
    printer_.Session().ReopenIfVanished();
}

// refreshRates must come before Edit is enabled, because it sets ratesRead_. setEditing(false)
// leaves Edit itself alone, so the next line sets it.
void SettingsDialog::FormShow(ui::FormView& v) {
    loadTransmission(v);
    v.setIndex(kTabs, 0);
    refreshRates(v);
    setEditing(v, false);
    v.setEnabled(kEdit, ratesRead_);
}

void SettingsDialog::loadTransmission(ui::FormView& v) {
    PrinterSession& session = printer_.Session();
    // If loading fails, the controls keep what they already held; on the first showing that is
    // their initial state from the form description.
    if (session.LoadSettings() != code::kOk) return;
    const TParametry& s = session.Settings();
    // A port or speed the lists do not hold leaves them without a chosen entry.
    v.setIndex(kPort, s.PortNumber >= 1 && s.PortNumber <= 2 ? s.PortNumber - 1 : -1);
    int speed = -1;
    for (int i = 0; i < 2; ++i)
        if (std::to_string(s.BaudRate) == kSpeeds[i]) speed = i;
    v.setIndex(kSpeed, speed);
    v.setText(kSendTimeout, std::to_string(s.SendTimeout));
    v.setText(kReceiveTimeout, std::to_string(s.ReceiveTimeout));
}

// The lists and boxes into the driver's settings, written with the values of
// the settings the dialog does not show (error mode, maker, model) as loaded.
// A list without a chosen entry keeps the configured value.
void SettingsDialog::btnZapiszClick(ui::FormView& v) {
    reopenIfVanished();
    const int32_t send = seconds(v.text(kSendTimeout));
    const int32_t receive = seconds(v.text(kReceiveTimeout));
    // The send time-out is checked first, so only one message appears even when both boxes are
    // wrong.
    if (send <= 0) {
        notifier_.Message(
            "Wartość czasu oczekiwania na wysłanie musi być większa od zera!\r\nProszę zmienić "
            "jego wartość."_cp1250);
        return;
    }
    if (receive <= 0) {
        notifier_.Message(
            "Wartość czasu oczekiwania na odbiór musi być większa od zera!\r\nProszę zmienić jego "
            "wartość."_cp1250);
        return;
    }
    PrinterSession& session = printer_.Session();
    // A copy taken before the edits. On a failed save it is put back, so the session's settings do
    // not hold values that were never saved.
    const TParametry before = session.Settings();
    TParametry& s = session.Settings();
    // Index 1 becomes port 2.
    if (const int port = v.index(kPort); port >= 0) s.PortNumber = static_cast<uint8_t>(port + 1);
    if (const int speed = v.index(kSpeed); speed >= 0) s.BaudRate = std::stoi(kSpeeds[speed]);
    s.SendTimeout = send;
    s.ReceiveTimeout = receive;
    if (const int32_t rc = session.SaveSettings(); rc != code::kOk) {
        s = before;
        notifier_.Message(session.ErrorText(rc));
    }
}

void SettingsDialog::refreshRates(ui::FormView& v) {
    // Cleared first and set to the read result only at the end.
    ratesRead_ = false;
    reopenIfVanished();
    TDfInfo info;
    const bool read = printer_.Queries().ReadInfo(info) == code::kOk;
    for (int i = 0; i < kEditableRates; ++i) {
        // When the read fails, rateShown still runs on the default TDfInfo, but its result is
        // discarded below.
        const RateShown shown = rateShown(info.Rates[static_cast<size_t>(i)], info.DecimalsFlag);
        // Nothing is shown that the printer did not say.
        v.setText(rateBox(i), read ? shown.text : std::string());
        v.setChecked(rateCheck(i), read && shown.active);
    }
    for (int i = 0; i < 7; ++i)
        v.setText(kTotals[i], read ? hundredths(info.Totals[static_cast<size_t>(i)]) : "");
    v.setText("edGotowka", read ? hundredths(info.Cash) : "");
    v.setText("edZerowania", read ? std::to_string(info.RamResets) : "");
    v.setText("edLicznikParagonow", read ? std::to_string(info.ReceiptCounter) : "");
    v.setChecked("cbTrybFiskalny", read && info.FiscalMode);
    const LastTransactionShown last = lastTransactionShown(read, info.LastTransaction);
    v.setCaption(kLastTransaction, last.caption);
    v.setColor(kLastTransaction, last.color);
    // G shows "zw" whether or not the read succeeded.
    v.setText(kRateG, "zw");
    ratesRead_ = read;
}

void SettingsDialog::setEditing(ui::FormView& v, bool on) {
    for (int i = 0; i < kEditableRates; ++i) {
        v.setEnabled(rateCheck(i), on);
        // A box is enabled only while editing and only when its check is ticked. With editing on
        // and A unticked, medStawkaA stays disabled.
        v.setEnabled(rateBox(i), on && v.checked(rateCheck(i)));
    }
    v.setEnabled(kSendRates, on);
    v.setEnabled(kCancel, on);
}

void SettingsDialog::btnEdytujClick(ui::FormView& v) {
    setEditing(v, true);
    v.setEnabled(kEdit, false);
}

void SettingsDialog::rateCheckClick(ui::FormView& v, int rate) {
    // Ticking or unticking a rate immediately enables or disables its box.
    v.setEnabled(rateBox(rate), v.checked(rateCheck(rate)));
}

void SettingsDialog::btnAnulujClick(ui::FormView& v) {
    // Re-reads the printer, dropping the edits; Edit comes back only if that read succeeded.
    refreshRates(v);
    setEditing(v, false);
    v.setEnabled(kEdit, ratesRead_);
}

void SettingsDialog::btnZapiszStawkiDoDrukarkiClick(ui::FormView& v) {
    reopenIfVanished();
    // sent holds what goes to the printer. shown holds what goes to the tax-rate file, which is
    // the typed value or -1 for an empty box.
    double sent[kEditableRates];
    double shown[kEditableRates];
    for (int i = 0; i < kEditableRates; ++i) {
        const auto value = ui::numberBoxValue(v.text(rateBox(i)));
        const bool active = v.checked(rateCheck(i));
        if (active && !value) {
            // An active rate left empty is not sent as anything.
            notifier_.Message("Nieprawidłowe dane."_cp1250);
            return;
        }
        shown[i] = value ? *value : -1;
        // *value is read only for an active rate, and the check above guarantees such a rate has a
        // value. For an unticked, empty C: sent is -10, shown is -1, and the file gets "".
        sent[i] = active ? *value : -10;  // a cleared rate goes as inactive
    }
    PrinterSession& session = printer_.Session();
    const int32_t rc = printer_.Till().SendVatRates(sent);
    // Editing ends and Edit comes back whether or not the printer accepted the rates, so the boxes
    // still show the typed values.
    setEditing(v, false);
    v.setEnabled(kEdit, true);
    if (rc != code::kOk) {
        // A closed port has said so already.
        if (rc != code::kPortNotOpen || session.PortReady())
            notifier_.Message(session.ErrorText(rc));
        return;
    }
    // Reached only when the printer accepted the rates. Keys "1" to "7" are written in the
    // profile's section of the file in the session directory.
    const auto values = taxRateFileValues(shown);
    try {
        platform::IniFile file(session.Directory() + kTaxRateFile);
        for (size_t i = 0; i < values.size(); ++i)
            file.writeString(profile_.sectionName, std::to_string(i + 1), values[i]);
    } catch (const std::exception&) {
        // Any standard exception raised while opening or writing the file becomes a FormError with
        // this text.
        throw ui::FormError("Blad podczas zapisu do pliku konfiguracyjnego");
    }
}

void SettingsDialog::btnWylaczKomunikatyClick(ui::FormView&) {
    reopenIfVanished();
    printer_.Session().SetErrorMode();
}

void SettingsDialog::btnOdczytajWersjeClick(ui::FormView& v) {
    // Without version reading, the click does nothing.
    if (!profile_.dialogs.versionReadable) return;
    reopenIfVanished();
    std::string type, version;
    const int32_t rc = printer_.Queries().ReadVersion(type, version);
    if (rc == code::kOk)
        v.setCaption(kVersion, type + " " + version);
    else
        notifier_.Message(printer_.Session().ErrorText(rc));
}

void SettingsDialog::cashierClick(ui::FormView& v, bool login) {
    reopenIfVanished();
    // The name and till number are passed exactly as typed.
    const std::string name = v.text("edNazwiskoKasjera");
    const std::string till = v.text("edNrKasy");
    if (login)
        printer_.Till().CashierLogin(name, till);
    else
        printer_.Till().CashierLogout(name, till);
}

int showSettingsDialog(const PrinterProfile& profile, Printer& printer, Notifier& notifier) {
    // The description and the handler object are built fresh for each call, and the result of
    // runForm is returned to the caller.
    const ui::FormDescription form = settingsDialogDescription(profile);
    SettingsDialog logic(profile, printer, notifier);
    return ui::runForm(form, logic);
}

}  // namespace driver::forms
