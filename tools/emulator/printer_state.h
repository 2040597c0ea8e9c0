// Everything the emulated printer remembers between commands. Amounts are in
// grosze (hundredths), rates in hundredths of a percent, quantities in
// ten-thousandths.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/emulator/printer_clock.h"

namespace emulator {

enum class Model { Thermal, Vivo };

// Rate values with a meaning of their own, as the rate command carries them.
inline constexpr int64_t kRateExempt = 10000;  // "100": tax-exempt slot
inline constexpr int64_t kRateUnused = 10100;  // "101": slot not in use

inline constexpr int kRateCount = 7;  // A to G

struct ReceiptItem {
    std::string name;  // Mazovia bytes as received
    int64_t quantity = 0;
    int rateSlot = 0;  // 0 is A
    int64_t price = 0;
    int64_t value = 0;
};

struct Transaction {
    int number = 0;          // the receipt's number
    int announcedItems = 0;  // the start frame's parameter
    std::vector<ReceiptItem> items;
};

// One record of the fiscal memory as the "25...#s" / "27#s" queries read it.
struct DailyRecord {
    int kind = 10;  // 10: daily report
    DateTime at;
    // Report number, receipts of the day, cancelled receipts of the day.
    std::array<int64_t, 3> counters{};
    // Sales of rates A to G and their sum, in grosze.
    std::array<int64_t, 8> totals{};
};

struct PrinterState {
    bool fiscal = true;
    bool lastCommandOk = true;
    bool lastTransactionOk = true;
    int lastError = 0;
    int errorMode = 0;
    bool paperOut = false;
    bool mechanismError = false;

    std::array<int64_t, kRateCount> rates{2300, 800, 500, 0, kRateUnused, kRateUnused, kRateExempt};
    std::array<int64_t, kRateCount> totalizers{};  // sales since the last daily report
    int64_t cash = 0;                              // cash in the drawer

    int receiptCounter = 0;      // number of the last receipt
    int dailyReportCounter = 0;  // number of the last daily report
    int ramResets = 0;
    int receiptsToday = 0;
    int cancelledToday = 0;
    std::optional<Transaction> transaction;

    std::vector<DailyRecord> records;
    size_t recordCursor = 0;  // next record that "27#s" returns

    std::string cashier, till;  // logged-in cashier, Mazovia bytes; empty when none
    std::string display;        // last text on the customer display
    int drawerOpenings = 0;
    int bells = 0;

    std::string uniqueNumber;
    std::string versionType, version;
};

}  // namespace emulator
