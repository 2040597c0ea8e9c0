// The settings dialog TfrmThermal_Opcje of _dfOpcje: the transmission
// settings of the driver's section of ledgix.ini, the printer's tax rates
// (read, edited, sent, and kept in "hovrin.ini"), its counters and totals,
// and four printer actions. It keeps nothing: every showing reloads the
// settings and re-reads the printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "driver/printer_profile.h"
#include "driver/till_info.h"
#include "ui/form.h"
#include "ui/form_wiring.h"

namespace driver {
class Printer;
class Notifier;
}  // namespace driver

namespace driver::forms {

inline constexpr char kSettingsDialog[] = "TfrmThermal_Opcje";
inline constexpr char kTaxRateFile[] = "hovrin.ini";

// What the rates tab shows of one rate A to F read from the printer. A
// printer that gives its rates in hundredths of a percent (the information's
// decimals flag): the rate in two decimals, active from 0.00 to 99.99 (100
// is exempt and 101 unused). One that gives whole percents: a rate of 0 to
// 99 as it is and active, anything else / 100 in two decimals and inactive.
struct RateShown {
    std::string text;
    bool active = false;
};
RateShown rateShown(int32_t rate, bool hundredthsRead);

// The tax-rate file's value of a rate: × 100 rounded for a rate above 0, "0"
// for 0, empty for a negative rate.
std::string taxRateFileValue(double rate);
// The seven values of keys "1" to "7" for the rates A to F ("5" is "-1").
std::array<std::string, 7> taxRateFileValues(const double rates[6]);

// The label of the last transaction: "Ostatnia transakcja", and when the
// information was read " OK" in green for a completed one, else
// " UNIEWAŻNIONA" in red-violet (Windows-1250; colour as ui::rgb gives it).
struct LastTransactionShown {
    std::string caption;
    int color = -1;
};
LastTransactionShown lastTransactionShown(bool read, int32_t lastTransaction);

ui::FormDescription settingsDialogDescription(const PrinterProfile& profile);

class SettingsDialog : public ui::WiredFormLogic {
  public:
    SettingsDialog(const PrinterProfile& profile, Printer& printer, Notifier& notifier);

  private:
    void FormShow(ui::FormView& view);
    void loadTransmission(ui::FormView& view);
    void btnZapiszClick(ui::FormView& view);
    void refreshRates(ui::FormView& view);
    void setEditing(ui::FormView& view, bool on);
    void btnEdytujClick(ui::FormView& view);
    void rateCheckClick(ui::FormView& view, int rate);
    void btnAnulujClick(ui::FormView& view);
    void btnZapiszStawkiDoDrukarkiClick(ui::FormView& view);
    void btnWylaczKomunikatyClick(ui::FormView& view);
    void btnOdczytajWersjeClick(ui::FormView& view);
    void cashierClick(ui::FormView& view, bool login);
    // The port again, when its device went away and came back.
    void reopenIfVanished();

    const PrinterProfile& profile_;
    Printer& printer_;
    Notifier& notifier_;
    bool ratesRead_ = false;  // the rates shown came from the printer
};

int showSettingsDialog(const PrinterProfile& profile, Printer& printer, Notifier& notifier);

}  // namespace driver::forms
