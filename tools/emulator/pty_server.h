// Serves the printer on a pseudo-terminal: the slave side is the printer's
// serial line for the driver; the master side feeds the printer core. Also
// serves the control channel and writes the paper file. One thread, one poll
// loop; line pacing, chunked and delayed replies are timed output.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tools/emulator/control.h"
#include "tools/emulator/options.h"
#include "tools/emulator/printer.h"
#include "tools/emulator/wire_recorder.h"

namespace emulator {

class PtyServer {
  public:
    PtyServer(Printer& printer, WireRecorder& wire, const Options& options);
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;
    ~PtyServer();  // closes everything, removes the symlink and the socket

    // Opens the pseudo-terminal (slave in raw mode), the control socket, the
    // symlink and the paper file. False with a message.
    bool start(std::string& error);
    const std::string& device() const { return device_; }
    // Serves until "quit" or a termination signal.
    void run();
    // Installs the handlers of SIGTERM, SIGINT and SIGHUP that end run().
    static bool installSignalHandlers(std::string& error);

  private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string bytes;
        Clock::time_point due;
    };
    struct Client {
        int fd = -1;
        std::string in, out;
        bool waitingIdle = false;
        std::string idleReply;
        Clock::time_point idleNotBefore, idleDeadline;
    };

    void readLine(Clock::time_point now);
    void takeInput(std::string_view bytes, Clock::time_point now);
    void schedule(const std::string& bytes, Clock::time_point now);
    void writeDueOutput(Clock::time_point now);
    void dropOutput();
    bool slaveClosed() const;
    bool lineIdle() const;
    void acceptClient();
    void serveClient(Client& client, Clock::time_point now);
    void processLines(Client& client, Clock::time_point now);
    void flushClient(Client& client);
    void afterCommand();
    void flushPaper();
    void hangUp();
    void removeLink();
    timespec pollTimeout(Clock::time_point now) const;

    Printer& printer_;
    WireRecorder& wire_;
    Options options_;
    Session session_;
    std::string device_;
    int master_ = -1;
    int listen_ = -1;
    std::vector<Client> clients_;
    std::FILE* paperFile_ = nullptr;
    bool linkMade_ = false;

    std::deque<Pending> output_;
    Clock::time_point lineFreeAt_{};
    Clock::time_point nextInputAt_{};
    Clock::time_point masterQuietUntil_{};
    bool waitingWritable_ = false;
    bool stoppedByXoff_ = false;
};

}  // namespace emulator
