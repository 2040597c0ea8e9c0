#include "tools/terminal/stopping.h"

#include <cstdlib>

namespace terminal {

void stopWithin(CallExecutor& executor, ServiceLog& log, std::chrono::milliseconds wait) {
    if (executor.releaseAll(wait)) {
        log.write(ServiceLog::Notice, "stopped");
        return;
    }
    // The client threads wait for that call too: leave without them.
    log.write(ServiceLog::Warning, "stopped while a call was still running");
    std::_Exit(0);
}

}  // namespace terminal
