// The commands that open the manager's forms: configure, active-printer and
// periodic-report.
#pragma once

#include <string>

namespace cli {

// Whether the command runs even when no driver could be loaded (a fresh
// directory has no ledgix.ini yet).
bool opensWithoutDriver(const std::string& command);

}  // namespace cli
