// The manager's result codes and their texts, as dfOpisBledu gives them.
#pragma once

#include <cstdint>
#include <string>

#include "contract/result_codes.h"

namespace ledgix {

// The codes the manager gives (contract/result_codes.h names them all).
using result::kBadReply;
using result::kCommandFailed;
using result::kConfigNotWritable;
using result::kDateDiffers;
using result::kLoadFailed;
using result::kNoActivePrinter;
using result::kNoConfigFile;
using result::kNoDriver;
using result::kNoDriverFile;
using result::kNoDriverFileKey;
using result::kTimeout;

// Codes 200 to 210 (ManagerErrorTable) and 100 to 116 (PrinterErrorTable).
bool inManagerTable(int32_t code);
bool inPrinterTable(int32_t code);

// "Kod błędu: " + code + ".  " + the table's text (nothing after ".  " when
// the table has no text for the code). Only for codes of the two tables.
std::string managerErrorDescription(int32_t code);

}  // namespace ledgix
