// Performs the calls that arrive from the workstations with this machine's
// own ledgix.so, one at a time, and turns each result into its reply line.
//
// Several workstations share the one manager and printer: the driver is
// loaded by the first workstation's dfZaladujSterownik and unloaded when the
// last one that loaded it unloads or disconnects; dfZamknijPort from one
// workstation does not close the port while others still hold the driver.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "tools/host/ledgix_api.h"
#include "tools/terminal/service_log.h"

namespace terminal {

// Result of a request line that is not a well-formed request.
constexpr int32_t kMalformedRequest = 104;
// Result of a function this terminal does not serve.
constexpr int32_t kUnknownFunction = 200;
// A receipt larger than any real one is refused (104): the bytes of its text
// and its sections (a real receipt has a header, its items, payments and a
// footer; a printer takes a few hundred items at most).
// Result of a call that comes while the terminal stops (its port is closed).
constexpr int32_t kPortClosed = 105;
constexpr size_t kMaxReceiptBytes = 512 * 1024;
constexpr size_t kMaxReceiptSections = 2000;

class CallExecutor {
  public:
    // directory: the "drukfisk" directory of this machine's configuration.
    CallExecutor(const host::LedgixApi& api, std::string directory);

    // The reply line (without its line end) to one request line of a client.
    // Never throws: a request that cannot be performed is answered with 104.
    std::string execute(uint64_t client, std::string_view requestLine);
    // The client has gone: whatever it held is released.
    void clientGone(uint64_t client);
    // Closes the port and unloads the driver (the terminal stops). False,
    // with nothing done, when a call is still running after the wait.
    bool releaseAll(std::chrono::milliseconds wait);
    // Each call's name, result and duration go to the log (never values).
    void setLog(ServiceLog* log) { log_ = log; }

  private:
    struct Answer {
        int32_t result = 0;
        std::string reply;
        static Answer of(int32_t result);
    };
    Answer perform(uint64_t client, std::string_view requestLine, std::string& function);
    int32_t load(uint64_t client);
    int32_t unload(uint64_t client);
    int32_t closePort(uint64_t client);

    const host::LedgixApi& api_;
    const std::string directory_;
    std::timed_mutex mutex_;
    ServiceLog* log_ = nullptr;
    bool released_ = false;  // the terminal is stopping: no call reaches the printer
    bool loaded_ = false;
    std::set<uint64_t> holders_;
};

}  // namespace terminal
