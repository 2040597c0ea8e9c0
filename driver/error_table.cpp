/*
 * Turns a result code into its text. It looks first in a profile's extra rows, then in the printer
 * table, then in the driver table, so an extra row replaces a shared one with the same code. Zero
 * and codes in no table get fixed texts that do not pass through describeCode.
 */
#include "driver/error_table.h"

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace driver {
namespace {

template <typename Row>
const char* find(std::span<const Row> table, int32_t code) {
    for (const Row& row : table)
        if (row.code == code) return row.text;
    return nullptr;
}

}  // namespace

std::span<const TBlad> errorTable() {
    return result::kPrinterErrorTexts;
}
std::span<const result::ConditionText> driverErrorTable() {
    return result::kConditionTexts;
}

std::string errorText(int32_t code, const ErrorTables& tables) {
    if (code == result::kOk) return "0 : Brak błędów."_cp1250;
    const char* text = find(tables.extra, code);
    if (text == nullptr) text = find(tables.printer, code);
    if (text == nullptr) text = find(tables.driver, code);
    if (text == nullptr) return std::string("Niezdefiniowany błąd: "_cp1250) + std::to_string(code);
    return result::describeCode(code, text);
}

}  // namespace driver
