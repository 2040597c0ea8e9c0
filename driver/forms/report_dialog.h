// The periodic-report dialog TfrmRaporty of _dfRaportyOkresoweDialog: a
// report by dates, by month or by daily-report numbers. The report chosen
// outlives the dialog (one choice per library), while its radio groups start
// with nothing chosen at every opening.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/printer_profile.h"
#include "ui/form.h"
#include "ui/form_wiring.h"

namespace driver {
class Printer;
class Notifier;
}  // namespace driver

namespace driver::forms {

inline constexpr char kReportDialog[] = "TfrmRaporty";

// The report-type number sent to the printer and how its range is given.
struct ReportChoice {
    int32_t kind = 0;
    bool byDates = false;  // by-numbers until a dates report is chosen
};
ReportChoice& rememberedReportChoice();

// One entry of the radio groups: its caption, kind and status-bar text.
struct ReportEntry {
    std::string item;
    int32_t kind;
    const char* statusText;
    bool monthly;  // the range is the month of the month picker
};
std::vector<ReportEntry> datesReports(const PrinterProfile& profile);
std::vector<ReportEntry> numbersReports();

// The first and the last day of a month, as date-times.
struct DayRange {
    double first = 0;
    double last = 0;
};
DayRange monthRange(int year, int month);

// The status bar after a choice: "Wybrany raport: " and the report's text;
// empty for a choice no radio item makes (the first opening's by-numbers 0).
std::string reportStatusText(const PrinterProfile& profile, const ReportChoice& choice);

ui::FormDescription reportDialogDescription(const PrinterProfile& profile);

class ReportDialog : public ui::WiredFormLogic {
  public:
    // printer: nullptr without a driver object.
    ReportDialog(const PrinterProfile& profile, Printer* printer, Notifier& notifier);

  private:
    void FormCreate(ui::FormView& view);
    void rgrRaportyFiskWgDatClick(ui::FormView& view);
    void rgrRaportyFiskWgNumerowClick(ui::FormView& view);
    void btnDrukujClick(ui::FormView& view);
    void showChoice(ui::FormView& view);

    const PrinterProfile& profile_;
    Printer* printer_;
    Notifier& notifier_;
};

int showReportDialog(const PrinterProfile& profile, Printer* printer, Notifier& notifier);

}  // namespace driver::forms
