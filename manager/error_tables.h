// The manager's own result codes and their texts, as dfOpisBledu gives them.
#pragma once

#include <cstdint>
#include <string>

#include "contract/records.h"

namespace ledgix {

enum ManagerCode : int32_t {
    kNoDriver = 200,
    kNoConfigFile = 201,
    kNoDriverFileKey = 202,
    kNoActivePrinter = 203,
    kNoDriverFile = 204,
    kLoadFailed = 205,
    kConfigNotWritable = 207,
};

enum PrinterCode : int32_t {
    kTimeout = 101,
    kCommandFailed = 104,
    kBadReply = 107,
    kSettingsNotRead = 112,
    kDateDiffers = 116,
};

// Codes 200 to 210 (ManagerErrorTable) and 100 to 116 (PrinterErrorTable).
bool inManagerTable(int32_t code);
bool inPrinterTable(int32_t code);

// "Kod błędu: " + code + ".  " + the table's text (nothing after ".  " when
// the table has no text for the code). Only for codes of the two tables.
std::string managerErrorDescription(int32_t code);

}  // namespace ledgix
