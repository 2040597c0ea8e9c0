// The terminal's log: one line per event on a stream (standard error), each
// beginning with its syslog priority as journald reads it ("<6>" for
// information), so a systemd unit files each line at its level. Receipt
// contents and other values are never logged: only addresses, function names,
// results and durations.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace terminal {

class ServiceLog {
  public:
    enum Priority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

    explicit ServiceLog(std::ostream& out) : out_(out) {}
    // One whole line; lines of several threads never mix.
    void write(Priority priority, std::string_view text);

  private:
    std::ostream& out_;
    std::mutex mutex_;
};

// "dfDrukujParagon 0 12 ms": a call's name, result and duration.
std::string callLine(uint64_t client, std::string_view function, int32_t result,
                     std::chrono::steady_clock::duration took);

}  // namespace terminal
