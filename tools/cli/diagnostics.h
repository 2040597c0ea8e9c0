// ledgix-cli's diagnostic commands: the serial ports this machine has, the
// printers found on them, and one health line of the configured printer.
// They talk to ports and printers themselves, without the manager: the
// manager would hold the printer's port open.
#pragma once

#include <vector>

#include "tools/cli/commands.h"

namespace cli {

// Exit statuses of "health", as monitoring systems read them.
enum HealthStatus { kHealthOk = 0, kHealthWarning = 1, kHealthCritical = 2, kHealthUnknown = 3 };

}  // namespace cli
