// The printers' commands by name: '#' or '$' and a letter, written with the
// numeric parameters a command always carries (the payloads add the rest).
// Both printer models take the same commands.
#pragma once

namespace printer_command {

// Receipt.
inline constexpr char kReceiptStart[] = "$h";    // after the item count, or 0
inline constexpr char kItemLine[] = "$l";        // after the line number
inline constexpr char kReceiptClose[] = "$y";    // after the closing parameters
inline constexpr char kReceiptCancel[] = "0$e";  // framed, after a lone CAN

// Till.
inline constexpr char kDailyReport[] = "0#r";
inline constexpr char kPeriodicReport[] = "#o";  // after the dates, or the kind
inline constexpr char kCashOut[] = "0#d";
inline constexpr char kCashIn[] = "0#i";
inline constexpr char kCashierLogin[] = "0#p";
inline constexpr char kCashierLogout[] = "0#q";
inline constexpr char kVatRates[] = "7$p";
inline constexpr char kErrorMode[] = "#e";  // after the mode

// Queries and accessories.
inline constexpr char kLastError[] = "0#n";
inline constexpr char kClock[] = "#c";
inline constexpr char kVersion[] = "#v";
inline constexpr char kTillInfo[] = "23#s";
inline constexpr char kDailyRecords[] = "#s";      // after "25;" and the day, then ";0"
inline constexpr char kDailyRecordsKind[] = "25";  // the parameter that asks for them
inline constexpr char kNextDailyRecord[] = "27#s";
inline constexpr char kDailyRecordsEnd[] = "25#X";  // in the reply that has no record
inline constexpr char kDrawer[] = "1$d";
inline constexpr char kDisplay[] = "5$d";

}  // namespace printer_command
