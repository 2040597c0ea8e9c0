// Stopping the terminal within a bounded time, even while a call runs: a
// receipt of many items or a printer that does not answer may hold a call for
// minutes, and a service manager waits for the stop.
#pragma once

#include <chrono>

#include "tools/terminal/call_executor.h"
#include "tools/terminal/service_log.h"

namespace terminal {

// How long a stop waits for the running call before the process ends
// without it (the printer's transaction stays open, as after a power cut,
// and is dealt with at the next start).
constexpr std::chrono::seconds kStopWait{5};

// Closes the port and unloads the driver once no call runs; a call still
// running after the wait ends the process at once. Returns only after a
// clean release.
void stopWithin(CallExecutor& executor, ServiceLog& log, std::chrono::milliseconds wait);

}  // namespace terminal
