// Till operations: daily and periodic reports, cash in and out, cashier login
// and logout, VAT rates and the error-handling mode.
#include "driver/till_operations.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "contract/printer_commands.h"
#include "driver/frame_codec.h"
#include "driver/number_format.h"
#include "driver/receipt_printer.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"

using namespace platform::literals;

namespace driver {
namespace {

namespace cmd = printer_command;

// Name and till keep their full length through textField, with only control bytes replaced. They
// are then fixed at 32 and 8 by fixedField, each line ended by CR.
std::string cashierPayload(const char* command, std::string_view name, std::string_view till) {
    std::string payload = command;
    payload += fixedField(textField(name, name.size()), 32) + ctrl::CR;
    payload += fixedField(textField(till, till.size()), 8) + ctrl::CR;
    return payload;
}

// The year goes through twoDigitYear; month and day are unpadded, and the three are joined by ';'.
std::string datePart(double day) {
    platform::CivilDateTime d = platform::decodeDateTime(day);
    return std::to_string(twoDigitYear(d.year)) + ";" + std::to_string(d.month) + ";" +
           std::to_string(d.day);
}

}  // namespace

std::string periodicReportByDatesPayload(double firstDay, double lastDay, int32_t kind) {
    // Unlike the form by numbers, all the parameters here come before the command.
    return datePart(firstDay) + ";" + datePart(lastDay) + ";" + std::to_string(kind) +
           cmd::kPeriodicReport;
}

std::string periodicReportByNumbersPayload(int32_t from, int32_t to, int32_t kind) {
    // Kind 0 from 12 to 15 gives "0", then the command, then "12/15/".
    return std::to_string(kind) + cmd::kPeriodicReport + std::to_string(from) + "/" +
           std::to_string(to) + "/";
}

std::string cashOutPayload(double amount) {
    return cmd::kCashOut + formatGeneralAmount(amount) + "/";
}
std::string cashInPayload(double amount) {
    return cmd::kCashIn + formatGeneralAmount(amount) + "/";
}

std::string cashierLoginPayload(std::string_view name, std::string_view till) {
    return cashierPayload(cmd::kCashierLogin, name, till);
}

std::string cashierLogoutPayload(std::string_view name, std::string_view till) {
    return cashierPayload(cmd::kCashierLogout, name, till);
}

std::string vatRatesPayload(const double rates[6]) {
    std::string payload = cmd::kVatRates;
    // A negative rate is sent as "101" instead of a formatted rate, and a seventh field "100/"
    // always ends the list.
    for (int i = 0; i < 6; ++i) payload += (rates[i] < 0 ? "101" : formatRate(rates[i])) + "/";
    return payload + "100/";
}

namespace {

// Twenty times a time-out, held within the int32 range.
int32_t twentyTimes(int32_t seconds) {
    // The value is widened to 64 bits before multiplying: 30 gives 600, while 200000000 would
    // exceed the range and is held at INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{seconds} * 20, INT32_MIN, INT32_MAX));
}

// While a report is awaited: the wait window on screen and both time-outs
// raised; whatever happens, both time-outs come back and the window goes.
class ReportWait {
  public:
    ReportWait(TParametry& settings, Notifier& notifier)
        : settings_(settings),
          notifier_(notifier),
          receive_(settings.ReceiveTimeout),
          send_(settings.SendTimeout) {
        notifier_.ShowWait("Proszę czekać.\rTrwa wydruk raportu na drukarce fiskalnej"_cp1250);
        settings_.ReceiveTimeout = twentyTimes(receive_);
        // The send time-out is 20 times the already raised receive time-out, so 400 times the
        // original receive, not based on the original send: a receive of 5 gives 100 and a send of
        // 2000.
        settings_.SendTimeout = twentyTimes(settings_.ReceiveTimeout);
    }
    ~ReportWait() {
        // Both time-outs are restored before HideWait, and anything HideWait throws is swallowed,
        // so the destructor never lets an exception out.
        settings_.ReceiveTimeout = receive_;
        settings_.SendTimeout = send_;
        try {
            notifier_.HideWait();
        } catch (...) {
        }
    }
    // Copying is deleted, so the saved time-outs are restored only once.
    ReportWait(const ReportWait&) = delete;
    ReportWait& operator=(const ReportWait&) = delete;

  private:
    TParametry& settings_;
    Notifier& notifier_;
    const int32_t receive_;
    const int32_t send_;
};

}  // namespace

TillOperations::TillOperations(PrinterSession& session, Notifier& notifier)
    : session_(session), notifier_(notifier) {}

int32_t TillOperations::SendLogged(std::string_view tag, std::string_view payload) {
    // The frame is built once, so the log shows exactly the bytes that are sent.
    const std::string command = session_.Frame(payload);
    session_.LogCommand(tag, command);
    return session_.SendCommand(command);
}

int32_t TillOperations::DailyReport() {
    const std::string command = session_.Frame(cmd::kDailyReport);
    session_.LogCommand("RaportDobowy", command);
    // The message is shown before the command is sent, because the report has to be confirmed on
    // the printer's keyboard.
    notifier_.Message(
        "Drukowanie Raportu dobowego należy potwierdzić z klawiatury drukarki."_cp1250);
    return session_.SendCommand(command);
}

int32_t TillOperations::PrepareReport() {
    if (!session_.PortReady()) {
        notifier_.Message("Port jest zamknięty"_cp1250);
        return code::kPortNotOpen;
    }
    if (const int32_t ready = session_.CheckReady(); ready != code::kOk) {
        notifier_.Message(session_.ErrorText(ready));
        return ready;
    }
    // The result of setting the error mode is not checked.
    session_.SetErrorMode();
    return code::kOk;
}

int32_t TillOperations::FinishReport(int32_t sent) {
    // When the profile does not wait, the send result is returned as is and nothing is shown.
    if (!session_.Profile().periodicReportsWait) return sent;
    if (sent != code::kOk) {
        notifier_.Message("Bład wysłania polecenia do drukarki!"_cp1250);
        return sent;
    }
    int32_t result;
    {
        // The raised time-outs hold only for CommandResult. The block ends, restoring them and
        // hiding the window, before any error message is shown.
        ReportWait wait(session_.Settings(), notifier_);
        result = session_.CommandResult();
    }
    if (result != code::kOk) notifier_.Message(session_.ErrorText(result));
    return result;
}

int32_t TillOperations::PeriodicReportByDates(double firstDay, double lastDay, int32_t kind) {
    DF_TRY(PrepareReport());
    return FinishReport(
        SendLogged("RaportOkresowyWgDat", periodicReportByDatesPayload(firstDay, lastDay, kind)));
}

int32_t TillOperations::PeriodicReportByNumbers(int32_t from, int32_t to, int32_t kind) {
    DF_TRY(PrepareReport());
    return FinishReport(
        SendLogged("RaportOkresowyWgNumerow", periodicReportByNumbersPayload(from, to, kind)));
}

int32_t TillOperations::CashOut(double amount) {
    return SendLogged("WyplataZKasy", cashOutPayload(amount));
}

int32_t TillOperations::CashIn(double amount) {
    return SendLogged("WplataDoKasy", cashInPayload(amount));
}

int32_t TillOperations::CheckCashier(std::string_view name, std::string_view till) {
    // Both texts must still have content after trimmed. If either is empty or blank, the call
    // fails with kBadParameter.
    if (!trimmed(name).empty() && !trimmed(till).empty()) return code::kOk;
    notifier_.Message("Nieprawidłowe dane."_cp1250);
    return code::kBadParameter;
}

int32_t TillOperations::CashierLogin(std::string_view name, std::string_view till) {
    DF_TRY(CheckCashier(name, till));
    return SendLogged("LogowanieKasjera", cashierLoginPayload(name, till));
}

int32_t TillOperations::CashierLogout(std::string_view name, std::string_view till) {
    DF_TRY(CheckCashier(name, till));
    return SendLogged("WylogowanieKasjera", cashierLogoutPayload(name, till));
}

int32_t TillOperations::SendVatRates(const double rates[6]) {
    // Unlike the reports, only the port is checked here; there is no readiness check or error-mode
    // step.
    if (!session_.PortReady()) {
        notifier_.Message("Port jest zamknięty"_cp1250);
        return code::kPortNotOpen;
    }
    notifier_.Message(
        "Zapisanie nowych stawek VAT należy potwierdzić z klawiatury drukarki."_cp1250);
    DF_TRY(SendLogged("WyslijStawkiVAT", vatRatesPayload(rates)));
    // The outcome of the confirmation is read with CommandResult once the frame has been sent.
    return session_.CommandResult();
}

}  // namespace driver
