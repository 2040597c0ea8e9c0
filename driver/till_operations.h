// The till operations over a printer session (daily and periodic reports,
// cash in and out, cashier login and logout, VAT rates) and the payloads of
// their commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/notifier.h"
#include "driver/printer_session.h"

namespace driver {

std::string periodicReportByDatesPayload(double firstDay, double lastDay, int32_t kind);
std::string periodicReportByNumbersPayload(int32_t from, int32_t to, int32_t kind);
// "0#d" / "0#i" and the general amount with the system's separator.
std::string cashOutPayload(double amount);
std::string cashInPayload(double amount);
// "0#p" / "0#q", the name in 32 characters and the till in 8, each ended by CR.
std::string cashierLoginPayload(std::string_view name, std::string_view till);
std::string cashierLogoutPayload(std::string_view name, std::string_view till);
// "7$p" and the rates A to F (negative: "101"), then "100/" for G.
std::string vatRatesPayload(const double rates[6]);

class TillOperations {
  public:
    TillOperations(PrinterSession& session, Notifier& notifier);

    // The report frame after the message asking to confirm it on the printer.
    int32_t DailyReport();
    // The port, the printer's readiness and the error mode first; where the
    // model waits for the report, its outcome after the wait window.
    int32_t PeriodicReportByDates(double firstDay, double lastDay, int32_t kind);
    int32_t PeriodicReportByNumbers(int32_t from, int32_t to, int32_t kind);
    int32_t CashOut(double amount);
    int32_t CashIn(double amount);
    // 4 after a message when the name or the till is empty.
    int32_t CashierLogin(std::string_view name, std::string_view till);
    int32_t CashierLogout(std::string_view name, std::string_view till);
    int32_t SendVatRates(const double rates[6]);

  private:
    // The framed payload, logged under the tag, sent.
    int32_t SendLogged(std::string_view tag, std::string_view payload);
    int32_t PrepareReport();
    int32_t FinishReport(int32_t sent);
    int32_t CheckCashier(std::string_view name, std::string_view till);

    PrinterSession& session_;
    Notifier& notifier_;
};

}  // namespace driver
