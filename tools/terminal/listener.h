// The terminal's TCP side: listens on the addresses it is given, accepts only
// allowed clients, reads each client's request lines on a thread of its own
// and writes back each reply to the client that asked.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/terminal/address_filter.h"
#include "tools/terminal/service_log.h"

namespace terminal {

struct ServerOptions {
    std::vector<std::string> listenAddresses{"127.0.0.1"};
    unsigned short port = 9200;
    AddressFilter allowed = loopbackOnly();
    // A longer request line closes the connection after an error reply.
    size_t maxRequestLength = 1u << 20;
    // Connections served at once; one more is closed at once (and logged).
    size_t maxClients = 64;
    // A connection with no request for this long is closed. Workstations of
    // this suite connect again at their next call without losing it.
    std::chrono::seconds idleTimeout{12 * 3600};
    // A request line begun must end within this time, or the connection is
    // closed: a workstation writes each line at once.
    std::chrono::seconds lineTimeout{60};
};

class TerminalServer {
  public:
    using Handler = std::function<std::string(uint64_t client, std::string_view line)>;
    using Gone = std::function<void(uint64_t client)>;

    TerminalServer(ServerOptions options, Handler handler, Gone gone, ServiceLog& log);
    TerminalServer(const TerminalServer&) = delete;
    TerminalServer& operator=(const TerminalServer&) = delete;
    ~TerminalServer();

    // Binds every address; throws std::runtime_error naming the one that fails.
    void listen();
    // Accepts and serves clients until stop().
    void serve();
    // Ends serve() and every client's connection. Safe from any thread.
    void stop();
    // A descriptor a signal handler may write one byte to, to stop the server.
    int stopDescriptor() const { return stopPipe_[1]; }

  private:
    struct Client {
        uint64_t id;
        int fd;
        std::string address;
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    void serveClient(Client& client);
    // Accepted, refused or failed; OutOfResources (descriptors, buffers,
    // memory) pauses listening for a moment.
    enum class AcceptOutcome { Accepted, Other, OutOfResources };
    AcceptOutcome accept(int listener);
    void reapFinished(bool all);

    ServerOptions options_;
    Handler handler_;
    Gone gone_;
    ServiceLog& log_;
    std::vector<int> listeners_;
    int stopPipe_[2] = {-1, -1};
    std::mutex clientsMutex_;
    std::list<std::unique_ptr<Client>> clients_;
    uint64_t nextId_ = 1;
};

}  // namespace terminal
