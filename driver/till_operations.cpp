// Till operations: daily and periodic reports, cash in and out, cashier login
// and logout, VAT rates and the error-handling mode.
#include "driver/till_operations.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "contract/printer_commands.h"
#include "driver/driver_object.h"
#include "driver/frame_codec.h"
#include "driver/number_format.h"
#include "driver/receipt_printer.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace driver {
namespace {

namespace cmd = printer_command;

std::string cashierPayload(const char* command, std::string_view name, std::string_view till) {
    std::string payload = command;
    payload += fixedField(textField(name, name.size()), 32) + ctrl::CR;
    payload += fixedField(textField(till, till.size()), 8) + ctrl::CR;
    return payload;
}

std::string datePart(double day) {
    platform::CivilDateTime d = platform::decodeDateTime(day);
    return std::to_string(twoDigitYear(d.year)) + ";" + std::to_string(d.month) + ";" +
           std::to_string(d.day);
}

}  // namespace

std::string periodicReportByDatesPayload(double firstDay, double lastDay, int32_t kind) {
    return datePart(firstDay) + ";" + datePart(lastDay) + ";" + std::to_string(kind) +
           cmd::kPeriodicReport;
}

std::string periodicReportByNumbersPayload(int32_t from, int32_t to, int32_t kind) {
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
    for (int i = 0; i < 6; ++i) payload += (rates[i] < 0 ? "101" : formatRate(rates[i])) + "/";
    return payload + "100/";
}

std::string errorModePayload(int32_t mode) {
    return std::to_string(mode) + cmd::kErrorMode;
}

int32_t TDfThermal::sendOnlyCommand(std::string_view tag, std::string_view payload) {
    std::string command = frame(payload);
    logCommand(tag, command);
    return sendCommand(command);
}

int32_t TDfThermal::DailyReport() {
    std::string command = frame(cmd::kDailyReport);
    logCommand("RaportDobowy", command);
    ui::showPlainMessage(
        "Drukowanie Raportu dobowego należy potwierdzić z klawiatury drukarki."_cp1250);
    return sendCommand(command);
}

namespace {

// Before a periodic report: the port, the printer's readiness, the error mode.
int32_t prepareReport(TDfThermal& driver) {
    if (!driver.portReady()) {
        ui::showPlainMessage("Port jest zamknięty"_cp1250);
        return code::kPortNotOpen;
    }
    int32_t ready = driver.CheckReady();
    if (ready != code::kOk) {
        ui::showPlainMessage(driver.ErrorText(ready));
        return ready;
    }
    driver.SetErrorMode();
    return code::kOk;
}

// Twenty times a time-out, held within the int32 range.
int32_t twentyTimes(int32_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{seconds} * 20, INT32_MIN, INT32_MAX));
}

// While a report is awaited: the wait window on screen and both time-outs
// raised; whatever happens, both time-outs come back and the window goes.
class ReportWait {
  public:
    explicit ReportWait(TParametry& settings)
        : settings_(settings), receive_(settings.ReceiveTimeout), send_(settings.SendTimeout) {
        ui::showWaitWindow("Proszę czekać.\rTrwa wydruk raportu na drukarce fiskalnej"_cp1250);
        settings_.ReceiveTimeout = twentyTimes(receive_);
        settings_.SendTimeout = twentyTimes(settings_.ReceiveTimeout);
    }
    ~ReportWait() {
        settings_.ReceiveTimeout = receive_;
        settings_.SendTimeout = send_;
        try {
            ui::hideWaitWindow();
        } catch (...) {
        }
    }
    ReportWait(const ReportWait&) = delete;
    ReportWait& operator=(const ReportWait&) = delete;

  private:
    TParametry& settings_;
    const int32_t receive_;
    const int32_t send_;
};

// After the report frame: where the model waits for the report, the
// printer's answer behind the wait window with twenty times the receive
// time-out. The outcome is shown: a frame the port did not take as the
// driver's failed-send message, a refused or unanswered report as its text.
int32_t finishReport(TDfThermal& driver, int32_t sent) {
    if (!driver.profile().periodicReportsWait) return sent;
    if (sent != code::kOk) {
        ui::showPlainMessage("Bład wysłania polecenia do drukarki!"_cp1250);
        return sent;
    }
    int32_t result;
    {
        ReportWait wait(driver.Settings);
        result = driver.CommandResult();
    }
    if (result != code::kOk) ui::showPlainMessage(driver.ErrorText(result));
    return result;
}

}  // namespace

int32_t TDfThermal::PeriodicReportByDates(double firstDay, double lastDay, int32_t kind) {
    int32_t result = prepareReport(*this);
    if (result != code::kOk) return result;
    result = sendOnlyCommand("RaportOkresowyWgDat",
                             periodicReportByDatesPayload(firstDay, lastDay, kind));
    return finishReport(*this, result);
}

int32_t TDfThermal::PeriodicReportByNumbers(int32_t from, int32_t to, int32_t kind) {
    int32_t result = prepareReport(*this);
    if (result != code::kOk) return result;
    result =
        sendOnlyCommand("RaportOkresowyWgNumerow", periodicReportByNumbersPayload(from, to, kind));
    return finishReport(*this, result);
}

int32_t TDfThermal::CashOut(double amount) {
    return sendOnlyCommand("WyplataZKasy", cashOutPayload(amount));
}

int32_t TDfThermal::CashIn(double amount) {
    return sendOnlyCommand("WplataDoKasy", cashInPayload(amount));
}

int32_t TDfThermal::CashierLogin(std::string_view name, std::string_view till) {
    if (trimmed(name).empty() || trimmed(till).empty()) {
        ui::showPlainMessage("Nieprawidłowe dane."_cp1250);
        return code::kBadParameter;
    }
    return sendOnlyCommand("LogowanieKasjera", cashierLoginPayload(name, till));
}

int32_t TDfThermal::CashierLogout(std::string_view name, std::string_view till) {
    if (trimmed(name).empty() || trimmed(till).empty()) {
        ui::showPlainMessage("Nieprawidłowe dane."_cp1250);
        return code::kBadParameter;
    }
    return sendOnlyCommand("WylogowanieKasjera", cashierLogoutPayload(name, till));
}

int32_t TDfThermal::SendVatRates(const double rates[6]) {
    if (!portReady()) {
        ui::showPlainMessage("Port jest zamknięty"_cp1250);
        return code::kPortNotOpen;
    }
    ui::showPlainMessage(
        "Zapisanie nowych stawek VAT należy potwierdzić z klawiatury drukarki."_cp1250);
    int32_t result = sendOnlyCommand("WyslijStawkiVAT", vatRatesPayload(rates));
    return result != code::kOk ? result : CommandResult();
}

int32_t TDfThermal::SetErrorMode() {
    int32_t result = sendOnlyCommand("UstawKontroleBledow", errorModePayload(Settings.ErrorMode));
    return result != code::kOk ? result : CommandResult();
}

}  // namespace driver
