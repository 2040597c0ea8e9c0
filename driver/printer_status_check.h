// The printer status check (_dfSprawdzStatusyDrukarki of the Optimus VIVO
// driver): one ENQ query judged into at most one line of a message.
#pragma once

#include <string>

#include "driver/status_bits.h"

namespace driver {

// The last line that applies, in this order: the last command failed, a
// transaction is open, the last transaction was not finalised; each ended by
// CR. Empty when none applies.
std::string statusCheckLine(const EnqStatus& status);

// "Błąd drukarki!" CR followed by the line.
std::string statusCheckMessage(const std::string& line);

}  // namespace driver
