/*
 * Builds and runs the periodic-report dialog. reportDialogDescription lays out named controls, and
 * ReportDialog binds its handlers to the same names. The chosen report lives in one function-local
 * static choice, so it outlasts each opening of the dialog. Radio clicks update that choice, then
 * refresh the status bar and which date panel shows. Print checks the inputs the choice needs,
 * reopens the session if it vanished and passes dates or numbers, with the entry's kind, to the
 * till operations.
 */
#include "driver/forms/report_dialog.h"

#include <cmath>
#include <optional>

#include "driver/notifier.h"
#include "driver/printer.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"
#include "ui/form_view.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace driver::forms {
namespace {

// These names link the description to the handlers and view calls. Changing one side alone breaks
// the lookups.
constexpr char kTabs[] = "pgcRaporty";
constexpr char kDatesGroup[] = "rgrRaportyFiskWgDat";
constexpr char kNumbersGroup[] = "rgrRaportyFiskWgNumerow";
constexpr char kRangePanel[] = "pnlZakresDat";
constexpr char kMonthPanel[] = "pnlMiesiac";
constexpr char kFrom[] = "dtpDataPocz";
constexpr char kTo[] = "dtpDataKonc";
constexpr char kMonth[] = "dtpMiesiac";
constexpr char kFromNumber[] = "medNrPocz";
constexpr char kToNumber[] = "medNrKonc";
constexpr char kStatus[] = "sbStatus";

std::vector<std::string> captions(const std::vector<ReportEntry>& entries) {
    // The captions keep list order, so a radio index equals the entry's index in the list, as the
    // click handlers assume.
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.item);
    return out;
}

ui::CalendarDate calendarDate(double day) {
    // The time of day is dropped and only year, month and day are kept.
    const platform::CivilDateTime d = platform::decodeDateTime(day);
    return {d.year, d.month, d.day};
}

double dateOf(const ui::CalendarDate& d) {
    return platform::encodeDate(d.year, d.month, d.day);
}

// A whole report number typed into a box; 0 for an empty box.
int32_t reportNumber(const std::string& text) {
    const auto value = ui::numberBoxValue(text);
    // A box that cannot be parsed, or holds a value outside 0 to 999999, yields 0. Print rejects
    // 0, so 0 typed in is refused too. 12.6 would round to 13.
    if (!value || *value < 0 || *value > 999999) return 0;
    return static_cast<int32_t>(std::lround(*value));
}

std::optional<ReportEntry> entryFor(const PrinterProfile& profile, const ReportChoice& choice) {
    // Looks in the dates or numbers list, as the choice says, for the entry with its kind. Gives
    // nullopt if there is none.
    for (auto& e : choice.byDates ? datesReports(profile) : numbersReports())
        if (e.kind == choice.kind) return e;
    return std::nullopt;
}

}  // namespace

ReportChoice& rememberedReportChoice() {
    // Built on first use. It is shared by every dialog opening in the process.
    static ReportChoice choice;
    return choice;
}

std::vector<ReportEntry> datesReports(const PrinterProfile& profile) {
    // Kinds 0, 6, 1 and 7. Only 6 and 7 are monthly and use the month picker. The fourth caption
    // comes from the profile.
    return {
        {"&Pełny z zakresu podanych dat (fiskalny)"_cp1250, 0, "Raport fiskalny okresowy wg dat",
         false},
        {"&Miesięczny pełny (fiskalny)"_cp1250, 6, "Raport fiskalny miesięczny"_cp1250, true},
        {"Pod&sumowanie sprzedaży z zakresu podanych dat (niefiskalny)"_cp1250, 1,
         "Raport fiskalny okresowy wg numerów"_cp1250, false},
        {profile.dialogs.monthlySummaryItem, 7, "Raport fiskalny skrócony wg dat"_cp1250, true},
    };
}

std::vector<ReportEntry> numbersReports() {
    // Kinds 16 and 17, neither monthly.
    return {
        {"Raport &pełny z zakresu podanych numerów (fiskalny)"_cp1250, 16,
         "Raport fiskalny skrócony wg numerow"_cp1250, false},
        {"Pod&sumowanie sprzedaży z zakr. podanych numerów (niefiskalny)"_cp1250, 17,
         "Raport fiskalny skrócony miesięczny"_cp1250, false},
    };
}

DayRange monthRange(int year, int month) {
    // Dates are day counts, so the day before the next month's first is the month's last day. For
    // month 12 the next first day is in January of year + 1.
    const double first = platform::encodeDate(year, month, 1);
    const double next = month == 12 ? platform::encodeDate(year + 1, 1, 1)
                                    : platform::encodeDate(year, month + 1, 1);
    return {first, next - 1};
}

std::string reportStatusText(const PrinterProfile& profile, const ReportChoice& choice) {
    const auto entry = entryFor(profile, choice);
    // Empty when the remembered kind matches no entry.
    return entry ? std::string("Wybrany raport: ") + entry->statusText : std::string();
}

ui::FormDescription reportDialogDescription(const PrinterProfile& profile) {
    // Containers come before their children, which name them through ui::inside. A trailing 1
    // places a control on the second tab page.
    ui::FormDescription f;
    f.name = kReportDialog;
    f.caption = "Raporty";

    auto pages = ui::tabs(kTabs, {"&1. Raporty okresowe według dat"_cp1250,
                                  "&2. Raporty okresowe według numerów"_cp1250});
    auto dates = ui::inside(ui::radio(kDatesGroup, "&Rodzaje raportów według dat"_cp1250,
                                      captions(datesReports(profile)), 0),
                            kTabs);
    auto range = ui::inside(ui::container(ui::ControlKind::Panel, kRangePanel, "", 1), kTabs);
    auto from = ui::inside(ui::date(kFrom, "yyyy.MM.dd", 0), kRangePanel);
    auto to = ui::inside(ui::date(kTo, "yyyy.MM.dd", 1), kRangePanel);
    auto monthPanel = ui::inside(ui::container(ui::ControlKind::Panel, kMonthPanel, "", 2), kTabs);
    // Hidden at first. showChoice then decides which of the two date panels is visible.
    monthPanel.visible = false;
    auto month = ui::inside(ui::date(kMonth, "yyyy.MM", 0), kMonthPanel);
    month.monthPicker = true;

    auto fromNumber = ui::inside(ui::number(kFromNumber, 6, 0, false, 0), kTabs, 1);
    auto toNumber = ui::inside(ui::number(kToNumber, 6, 0, false, 1), kTabs, 1);
    auto numbers = ui::inside(
        ui::radio(kNumbersGroup, "&Rodzaje raportów według numerów raportów dobowych"_cp1250,
                  captions(numbersReports()), 2),
        kTabs, 1);

    auto buttons = ui::container(ui::ControlKind::Panel, "pnlPrzyciski", "", 0);
    auto print = ui::inside(ui::button(profile.dialogs.printButton, "&Drukuj", 0), "pnlPrzyciski");
    auto exit =
        ui::inside(ui::button(profile.dialogs.exitButton, "&Wyjście"_cp1250, 1), "pnlPrzyciski");
    exit.isCancel = true;

    ui::ControlDescription status;
    status.name = kStatus;
    status.kind = ui::ControlKind::Status;
    status.row = 1;

    f.controls = {pages,
                  dates,
                  range,
                  ui::inside(ui::label("lbOdDnia", "&Od dnia:", 0), kRangePanel),
                  from,
                  ui::inside(ui::label("lbDoDnia", "Do d&nia:", 1), kRangePanel),
                  to,
                  monthPanel,
                  ui::inside(ui::label("lbMiesiac", "Wybierz miesiąc:"_cp1250, 0), kMonthPanel),
                  month,
                  ui::inside(ui::label("lbOdNumeru", "&Od numeru:", 0), kTabs, 1),
                  fromNumber,
                  ui::inside(ui::label("lbDoNumeru", "Do &numeru:", 1), kTabs, 1),
                  toNumber,
                  numbers,
                  buttons,
                  print,
                  exit,
                  status};
    return f;
}

ReportDialog::ReportDialog(const PrinterProfile& profile, Printer* printer, Notifier& notifier)
    : profile_(profile), printer_(printer), notifier_(notifier) {
    onShown([this](ui::FormView& v) { FormCreate(v); });
    onClick(kDatesGroup, [this](ui::FormView& v) { rgrRaportyFiskWgDatClick(v); });
    onClick(kNumbersGroup, [this](ui::FormView& v) { rgrRaportyFiskWgNumerowClick(v); });
    onClick(profile.dialogs.printButton, [this](ui::FormView& v) { btnDrukujClick(v); });
    onClick(profile.dialogs.exitButton, [](ui::FormView& v) { v.close(ui::mrCancel); });
}

void ReportDialog::FormCreate(ui::FormView& v) {
    // Defaults: from the first of this month to today, with the month picker on the previous
    // month. January steps back to December of the year before.
    const ui::CalendarDate today = calendarDate(platform::now());
    const ui::CalendarDate first{today.year, today.month, 1};
    const ui::CalendarDate previousMonth = today.month == 1
                                               ? ui::CalendarDate{today.year - 1, 12, 1}
                                               : ui::CalendarDate{today.year, today.month - 1, 1};
    v.setText(kFrom, ui::dateText(first));
    v.setText(kTo, ui::dateText(today));
    v.setText(kMonth, ui::dateText(previousMonth));
    v.setIndex(kTabs, 0);
    // The radio groups show nothing chosen; the status bar and the date
    // controls show the report "&Drukuj" would print, chosen at an earlier
    // opening.
    showChoice(v);
}

void ReportDialog::showChoice(ui::FormView& v) {
    const ReportChoice& choice = rememberedReportChoice();
    const auto entry = entryFor(profile_, choice);
    // The month panel replaces the date range only for a monthly dates report that is found in the
    // list.
    const bool monthly = choice.byDates && entry && entry->monthly;
    v.setVisible(kRangePanel, !monthly);
    v.setVisible(kMonthPanel, monthly);
    v.setText(kStatus, reportStatusText(profile_, choice));
}

void ReportDialog::rgrRaportyFiskWgDatClick(ui::FormView& v) {
    const int index = v.index(kDatesGroup);
    const auto entries = datesReports(profile_);
    // An index outside the list, such as -1 with nothing selected, leaves the choice unchanged.
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    rememberedReportChoice() = {entries[static_cast<size_t>(index)].kind, true};
    showChoice(v);
}

void ReportDialog::rgrRaportyFiskWgNumerowClick(ui::FormView& v) {
    const int index = v.index(kNumbersGroup);
    const auto entries = numbersReports();
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    rememberedReportChoice() = {entries[static_cast<size_t>(index)].kind, false};
    showChoice(v);
}

void ReportDialog::btnDrukujClick(ui::FormView& v) {
    // The remembered choice decides, not the radio groups, which show nothing chosen when the
    // dialog opens. The results of the report calls are not checked here.
    if (printer_ == nullptr) {
        notifier_.Message("Obiekt nie utworzony");
        return;
    }
    const ReportChoice choice = rememberedReportChoice();
    TillOperations& till = printer_->Till();
    if (!choice.byDates) {
        const int32_t from = reportNumber(v.text(kFromNumber));
        const int32_t to = reportNumber(v.text(kToNumber));
        // Both numbers must be 1 to 999999, with from not above to. Equal numbers pass.
        if (from == 0 || to == 0 || from > to) {
            notifier_.Message("Nieprawidłowe parametry."_cp1250);
            return;
        }
        printer_->Session().ReopenIfVanished();
        till.PeriodicReportByNumbers(from, to, choice.kind);
        return;
    }
    if (const auto entry = entryFor(profile_, choice); entry && entry->monthly) {
        const auto month = ui::parseDateText(v.text(kMonth));
        // Month text that cannot be parsed just ends the click, with no message.
        if (!month) return;
        const DayRange range = monthRange(month->year, month->month);
        printer_->Session().ReopenIfVanished();
        till.PeriodicReportByDates(range.first, range.last, choice.kind);
        return;
    }
    const auto from = ui::parseDateText(v.text(kFrom));
    const auto to = ui::parseDateText(v.text(kTo));
    if (!from || !to) return;
    // Equal dates are accepted and give a one-day report.
    if (dateOf(*from) > dateOf(*to)) {
        notifier_.Message("Data początkowa jest póżniejsza niż data końcowa."_cp1250);
        return;
    }
    printer_->Session().ReopenIfVanished();
    till.PeriodicReportByDates(dateOf(*from), dateOf(*to), choice.kind);
}

int showReportDialog(const PrinterProfile& profile, Printer* printer, Notifier& notifier) {
    // The description is rebuilt on each call. The handlers object lives only for the modal run,
    // whose result is returned.
    const ui::FormDescription form = reportDialogDescription(profile);
    ReportDialog logic(profile, printer, notifier);
    return ui::runForm(form, logic);
}

}  // namespace driver::forms
