// TDfThermal, the one driver object of a driver library: the printer's
// settings, the serial connection and the operations built on it. The
// operations live in the files named after their behaviour:
//   driver_object.cpp    settings, opening and closing the port, sequence log
//   exchange.cpp         Send, Exchange, status queries, command results
//   receipt_printer.cpp  the receipt sequence
//   till_operations.cpp  reports, cash in and out, cashiers, VAT rates, error mode
//   device_queries.cpp   display, drawer, bell, clock, version, till information
//   printer_status_check.cpp  the status check of the Optimus VIVO driver
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "contract/entry_points.h"
#include "contract/records.h"
#include "driver/port_transport.h"
#include "driver/printer_profile.h"
#include "driver/reply_channel.h"
#include "driver/status_bits.h"
#include "driver/till_info.h"

namespace driver {

struct TPOSNETParagon;
struct TPozycjaParagonu;

// The port and its receive path; exists from OpenPort to ClosePort.
struct RsPort {
    explicit RsPort(std::unique_ptr<PortTransport> transport);
    std::unique_ptr<PortTransport> transport;
    ReplyChannel channel;
};

class TDfThermal {
  public:
    // driverDirectory is the library's DriverDirectory, read when it is used.
    TDfThermal(const PrinterProfile& profile, const std::string& driverDirectory,
               TransportFactory transportFactory);
    ~TDfThermal();
    TDfThermal(const TDfThermal&) = delete;
    TDfThermal& operator=(const TDfThermal&) = delete;

    TParametry Settings;
    bool PortOpen = false;
    std::string LastReply;
    int32_t LastError = 0;
    int32_t SendSuppressed = 0;
    int32_t LogToFile = 0;
    int32_t TransTimeout = 0;

    const PrinterProfile& profile() const { return profile_; }

    // Connection.
    int32_t LoadSettings();
    int32_t SaveSettings();
    // Throws std::runtime_error (the system's text) when the port cannot be
    // opened; PortOpen then stays false.
    void OpenPort();
    void ClosePort();
    // The port object exists and is open.
    bool portReady() const { return port_ != nullptr && PortOpen; }
    std::string portName() const;
    // Appends to the sequence log when logging is on.
    void WriteSequenceLog(std::string_view tag, std::string_view data);
    // The tagged log line of an operation (only where the model logs operations).
    void logCommand(std::string_view tag, std::string_view data);

    // Exchange, status and errors.
    bool Send(std::string_view text);
    // Send for a command whose result is then asked for: 0, 105 when the port
    // is not open, 30 when the port took nothing.
    int32_t sendCommand(std::string_view text);
    bool Exchange(std::string_view command, std::string& reply);
    int32_t QueryEnq(EnqStatus& status);
    int32_t QueryDle(DleStatus& status);
    int32_t CheckReady();
    int32_t CheckPaper();
    bool InTransaction();
    int32_t CommandResult();
    int32_t ReadLastError();
    std::string ErrorText(int32_t code) const;
    // The payload of a reply frame; sets LastError 23 when it is malformed.
    std::optional<std::string> ReplyPayload(std::string_view reply);
    // A command frame as this printer model builds it.
    std::string frame(std::string_view payload) const;

    // Receipt.
    int32_t PrintReceipt(const DfDokument* document);
    int32_t CancelReceipt();
    int32_t StartTransaction(const TPOSNETParagon& model);
    int32_t SendItemLine(const TPozycjaParagonu& item);
    int32_t EndTransaction(const TPOSNETParagon& model);
    int32_t CheckReceiptEnd();

    // Till operations.
    int32_t DailyReport();
    int32_t PeriodicReportByDates(double firstDay, double lastDay, int32_t kind);
    int32_t PeriodicReportByNumbers(int32_t from, int32_t to, int32_t kind);
    int32_t CashOut(double amount);
    int32_t CashIn(double amount);
    int32_t CashierLogin(std::string_view name, std::string_view till);
    int32_t CashierLogout(std::string_view name, std::string_view till);
    int32_t SendVatRates(const double rates[6]);
    int32_t SetErrorMode();

    // Device queries and accessories.
    int32_t DisplayText(std::string_view text);
    int32_t DisplayAmount(double amount);
    int32_t OpenDrawer();
    void Bell();
    int32_t ReadDateTime(int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                         int32_t& minute);
    int32_t ReadVersion(std::string& type, std::string& version);
    // 0, or the failure (exchange code, 23 or 107) after its message.
    int32_t ReadInfo(TDfInfo& info);
    int32_t ReadVatRates(double rates[7]);
    int32_t ReadDailyReports(TDailyTotals& totals, double day);
    void ShowStatusBytes(std::string_view kind);
    // The status check: 1 after a message naming the problem, else 0.
    int32_t CheckPrinterStatus();

  private:
    int32_t sendOnlyCommand(std::string_view tag, std::string_view payload);

    const PrinterProfile& profile_;
    const std::string& directory_;
    TransportFactory transportFactory_;
    std::unique_ptr<RsPort> port_;
};

}  // namespace driver
