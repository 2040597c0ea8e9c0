#include "manager/error_tables.h"

namespace ledgix {
namespace {

// The manager's wording of a code of its two tables; "" where it has none.
const char* textOf(int32_t code) {
    for (const TBlad& row : result::kManagerErrorTexts)
        if (row.code == code) return row.text;
    for (const result::ConditionText& row : result::kConditionTexts)
        if (row.code == code) return row.managerText != nullptr ? row.managerText : row.text;
    return "";
}

}  // namespace

bool inManagerTable(int32_t code) {
    return code >= result::kFirstManagerCode && code <= result::kLastManagerCode;
}
bool inPrinterTable(int32_t code) {
    return code >= result::kFirstCondition && code <= result::kLastCondition;
}

std::string managerErrorDescription(int32_t code) {
    return result::describeCode(code, textOf(code));
}

}  // namespace ledgix
