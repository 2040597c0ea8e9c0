// Error codes and their texts. One code space: the printer's own error
// numbers (1 to 51), the driver's conditions (100 to 116) and the driver's
// own uses of a few printer numbers (23, 30).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "contract/records.h"

namespace driver {

// Codes the driver sets itself.
namespace code {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kSettingsNotRead = -1;  // also: the "0#n" exchange failed
inline constexpr int32_t kNoDocument = -400;
inline constexpr int32_t kEnqFailed = -500;     // QueryEnq's own failure result
inline constexpr int32_t kBadQuantity = 17;     // a deposit of 0 units
inline constexpr int32_t kBadReplyFrame = 23;   // reply not closed by ESC '\'
inline constexpr int32_t kTooManyLines = 23;    // more receipt entries than fit
inline constexpr int32_t kNothingWritten = 30;  // the port took no byte
inline constexpr int32_t kOffline = 100;
inline constexpr int32_t kTimeout = 101;
inline constexpr int32_t kPaperOut = 102;
inline constexpr int32_t kPortNotOpen = 105;
inline constexpr int32_t kBadReply = 107;  // a reply that cannot be read
inline constexpr int32_t kPortInitFailed = 111;
inline constexpr int32_t kSettingsReadFailed = 112;
inline constexpr int32_t kSettingsFileMissing = 113;
inline constexpr int32_t kSettingsWriteFailed = 114;
}  // namespace code

// The tables a printer model describes its codes with: the printer's numbers,
// the driver's conditions, and rows that replace or add to both.
struct ErrorTables {
    std::span<const TBlad> printer;  // ErrorTable, 1 to 51
    std::span<const TBlad> driver;   // DriverErrorTable, 100 to 116
    std::span<const TBlad> extra;    // looked up first
};

// The Posnet Thermal tables.
std::span<const TBlad> errorTable();
std::span<const TBlad> driverErrorTable();

// "Kod błędu: " + code + ".  " + text for a code of the tables; "0 : Brak
// błędów." for 0; "Niezdefiniowany błąd: " + code for any other.
std::string errorText(int32_t code, const ErrorTables& tables);

}  // namespace driver
