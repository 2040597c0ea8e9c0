/*
 * Writes log lines that begin with their syslog priority, each as one block under a mutex.
 * callLine builds the text of one call's line for write to log.
 */
#include "tools/terminal/service_log.h"

namespace terminal {

void ServiceLog::write(Priority priority, std::string_view text) {
    // The whole line is built before the lock is taken, so the lock covers only the output. Info
    // with "ready" gives "<6>ready\n".
    std::string line = "<" + std::to_string(static_cast<int>(priority)) + ">";
    // A line break in the text would start a line without its priority.
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::lock_guard lock(mutex_);
    out_ << line << std::flush;
}

std::string callLine(uint64_t client, std::string_view function, int32_t result,
                     std::chrono::steady_clock::duration took) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    return "client " + std::to_string(client) + " call " + std::string(function) + " result " +
           std::to_string(result) + " " + std::to_string(ms) + " ms";
}

}  // namespace terminal
