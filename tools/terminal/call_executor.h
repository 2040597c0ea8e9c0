// Performs the calls that arrive from the workstations with this machine's
// own ledgix.so, one at a time, and turns each result into its reply line.
//
// Several workstations share the one manager and printer: the driver is
// loaded by the first workstation's dfZaladujSterownik and unloaded when the
// last one that loaded it unloads or disconnects; dfZamknijPort from one
// workstation does not close the port while others still hold the driver.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "tools/host/ledgix_api.h"

namespace terminal {

// Result of a request line that is not a well-formed request.
constexpr int32_t kMalformedRequest = 104;
// Result of a function this terminal does not serve.
constexpr int32_t kUnknownFunction = 200;

class CallExecutor {
  public:
    // directory: the "drukfisk" directory of this machine's configuration.
    CallExecutor(const host::LedgixApi& api, std::string directory);

    // The reply line (without its line end) to one request line of a client.
    std::string execute(uint64_t client, std::string_view requestLine);
    // The client has gone: whatever it held is released.
    void clientGone(uint64_t client);
    // Closes the port and unloads the driver (the terminal stops).
    void releaseAll();

  private:
    int32_t load(uint64_t client);
    int32_t unload(uint64_t client);
    int32_t closePort(uint64_t client);

    const host::LedgixApi& api_;
    const std::string directory_;
    std::mutex mutex_;
    bool loaded_ = false;
    std::set<uint64_t> holders_;
};

}  // namespace terminal
