// The driver object: one printer reached through its session, with the
// operations over it. Both printer models use it, told apart by their
// profile; DriverLibrary keeps one for the process.
//   printer_session.*       settings, port, exchange, status queries, sequence log
//   receipt_printer.*       the receipt sequence
//   till_operations.*       reports, cash in and out, cashiers, VAT rates
//   device_queries.*        display, drawer, bell, clock, version, till
//                           information, daily reports, status bytes and check
#pragma once

#include <string>

#include "driver/device_queries.h"
#include "driver/notifier.h"
#include "driver/port_transport.h"
#include "driver/printer_profile.h"
#include "driver/printer_session.h"
#include "driver/receipt_printer.h"
#include "driver/till_operations.h"

namespace driver {

class Printer {
  public:
    // driverDirectory is the library's DriverDirectory, read when it is used.
    Printer(const PrinterProfile& profile, const std::string& driverDirectory,
            TransportFactory transportFactory, Notifier& notifier)
        : session_(profile, driverDirectory, std::move(transportFactory), notifier),
          receipt_(session_, notifier),
          till_(session_, notifier),
          queries_(session_, notifier) {}
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    PrinterSession& Session() { return session_; }
    ReceiptPrinter& Receipt() { return receipt_; }
    TillOperations& Till() { return till_; }
    DeviceQueries& Queries() { return queries_; }

  private:
    PrinterSession session_;
    ReceiptPrinter receipt_;
    TillOperations till_;
    DeviceQueries queries_;
};

}  // namespace driver
