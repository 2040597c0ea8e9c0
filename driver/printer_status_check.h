// The printer status check (_dfSprawdzStatusyDrukarki of the Optimus VIVO
// driver): one ENQ query judged into at most one line of a message.
#pragma once

#include <cstdint>
#include <string>

#include "driver/status_bits.h"

namespace driver {

// The last line that applies, in this order: the last command failed, a
// transaction is open, the last transaction was not finalised; each ended by
// CR. Empty when none applies.
std::string statusCheckLine(const EnqStatus& status);

// What the status check returns after its message (else 0).
inline constexpr int32_t kProblemShown = 1;

// "Błąd drukarki!" CR followed by the line.
std::string statusCheckMessage(const std::string& line);

}  // namespace driver
