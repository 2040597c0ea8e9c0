// The drivers' error texts: the suite's result codes (contract/result_codes.h)
// as a printer model words them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "contract/records.h"
#include "contract/result_codes.h"

namespace driver {

// The result codes, under the name the driver code uses for them.
namespace code = ::result;

// The tables a printer model describes its codes with: the printer's numbers,
// the driver's conditions, and rows that replace or add to both.
struct ErrorTables {
    std::span<const TBlad> printer;                 // ErrorTable, 1 to 51
    std::span<const result::ConditionText> driver;  // DriverErrorTable, 100 to 116
    std::span<const TBlad> extra;                   // looked up first
};

// The tables both printer models share.
std::span<const TBlad> errorTable();
std::span<const result::ConditionText> driverErrorTable();

// "Kod błędu: " + code + ".  " + text for a code of the tables; "0 : Brak
// błędów." for 0; "Niezdefiniowany błąd: " + code for any other.
std::string errorText(int32_t code, const ErrorTables& tables);

}  // namespace driver
