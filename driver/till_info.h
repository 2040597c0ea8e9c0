// The till information record read with "23#s" and its parsing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace driver {

struct TDfInfo {
    uint8_t Number1 = 0;
    bool FiscalMode = false;
    bool Flag3 = false;
    uint8_t LastTransaction = 0;  // 1 = completed, else cancelled
    bool DecimalsFlag = false;    // amounts and rates come in hundredths
    int32_t RamResets = 0;
    std::string DateText;       // the system's short date
    uint8_t LastRateIndex = 0;  // rates in the reply minus 1
    std::array<int32_t, 7> Rates{};
    int32_t ReceiptCounter = 0;
    int32_t Cash = 0;
    std::array<int32_t, 7> Totals{};
    std::string UniqueNumber;  // at most 11 characters
};

enum class ParseInfoResult {
    Ok,
    NoFrame,     // empty, or no ESC: "Błąd odpowiedzi z drukarki"
    NotClosed,   // not closed by ESC '\': "Błąd w odpowiedzi z dukarki"
    BadContent,  // a missing or unreadable field, an impossible date, or a
                 // number of rates outside 1 to 7: "Błąd odpowiedzi z drukarki"
};

// Fills info from the reply; fields read before a failure keep their values.
ParseInfoResult ParseInfo(std::string_view reply, TDfInfo& info);

}  // namespace driver
