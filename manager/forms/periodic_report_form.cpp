/*
 * Builds the periodic fiscal report form and runs it modally. The print button reads both date
 * pickers and orders a summary or a detailed report from the driver for that period. It then
 * stores the driver's result and closes the form with mrOk. periodicReportForm fills the controls
 * from the date it is given. showPeriodicReportForm supplies the current date, runs the form with
 * a fresh logic object and returns that object's result.
 */
#include "manager/forms/periodic_report_form.h"

#include "manager/internal_calls.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"
#include "ui/form_wiring.h"

using namespace platform::literals;

namespace ledgix::forms {
namespace {

class TfrmRaportFiskalnyOkresowy : public ui::WiredFormLogic {
  public:
    TfrmRaportFiskalnyOkresowy() {
        onClick("btnDrukuj", [this](ui::FormView& v) { btnDrukujClick(v); });
    }
    // Stays 0 unless the print button ran, so closing with the exit button reports 0.
    int32_t result = 0;

  private:
    void btnDrukujClick(ui::FormView& v) {
        const auto from = ui::parseDateText(v.text("dtpOd"));
        const auto to = ui::parseDateText(v.text("dtpDo"));
        if (!from || !to) return;  // a picker always holds a date
        // Index 1 is the second choice, "Szczegółowy", which orders the detailed report; any other
        // index orders the summary report.
        if (v.index("rgpRodzajRaportu") == 1)
            result = internal::periodicReportDetailed(from->year, from->month, from->day, to->year,
                                                      to->month, to->day);
        else
            result = internal::periodicReportSummary(from->year, from->month, from->day, to->year,
                                                     to->month, to->day);
        // The form closes only after the driver call has returned, so result already holds the
        // driver's code when showPeriodicReportForm reads it.
        v.close(ui::mrOk);
    }
};

}  // namespace

ui::FormDescription periodicReportForm(const ui::CalendarDate& today) {
    ui::FormDescription f;
    f.name = "TfrmRaportFiskalnyOkresowy";
    f.caption = "Raport fiskalny okresowy";
    // An empty display format: the system's short date.
    auto from = ui::date("dtpOd", "", 1);
    // The start picker gets day 1 of today's month: today on the 17th gives the 1st of the same
    // month and year.
    from.text = ui::dateText({today.year, today.month, 1});
    auto to = ui::date("dtpDo", "", 2);
    to.text = ui::dateText(today);
    auto kind =
        ui::radio("rgpRodzajRaportu", "Rodzaj raportu", {"Sumaryczny", "Szczegółowy"_cp1250}, 3);
    kind.index = 0;
    auto print = ui::button("btnDrukuj", "Drukuj", 4);
    print.kind = ui::ControlKind::BitmapButton;
    auto exit = ui::button("btnWyjscie", "Wyjście"_cp1250, 4);
    exit.kind = ui::ControlKind::BitmapButton;
    exit.isCancel = true;
    // With isCancel set, Escape or this button closes the form with mrCancel and never calls the
    // driver.
    exit.modalResult = ui::mrCancel;
    f.controls = {ui::label("Label3", "Za okres", 0),
                  ui::label("Label1", "Od:", 1),
                  from,
                  ui::label("Label2", "Do:", 2),
                  to,
                  kind,
                  print,
                  exit};
    return f;
}

int32_t showPeriodicReportForm() {
    // The current moment is split into calendar fields, and only its year, month and day reach the
    // pickers.
    const platform::CivilDateTime now = platform::decodeDateTime(platform::now());
    const ui::FormDescription form = periodicReportForm({now.year, now.month, now.day});
    TfrmRaportFiskalnyOkresowy logic;
    ui::runForm(form, logic);
    return logic.result;
}

}  // namespace ledgix::forms
