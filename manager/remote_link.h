// The link to a remote terminal: a thread of its own holds the TCP connection,
// writes each request line and reads the reply lines; the calling thread
// hands over a request and sleeps until its reply is in, the connection is
// refused, the link ends, or the user gives up at the 15-second prompt.
//
// Replies carry no identifier. The link counts the requests it has written:
// reply k answers request k, so a reply that comes after its caller gave up
// is dropped and never taken for the reply of a later call. A request whose
// caller gave up before it was written is never written.
//
// Between calls the thread watches the connection: a reply line with no
// request outstanding would be taken for the next call's reply and put every
// later reply one call out of step, so it ends the link; the terminal closing
// the connection while nothing is outstanding only means connecting again at
// the next call (nothing is lost).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/tcp_client.h"

namespace ledgix::remote {

class RemoteLink {
  public:
    struct Options {
        std::string host;
        unsigned short port = 9200;
        std::chrono::milliseconds promptInterval{15000};
        std::chrono::milliseconds connectTimeout{10000};
        size_t maxReplyLength = 16384;
    };
    // Asked after every prompt interval of waiting; true = keep waiting.
    using KeepWaiting = std::function<bool()>;

    RemoteLink(Options options, KeepWaiting keepWaiting);
    RemoteLink(const RemoteLink&) = delete;
    RemoteLink& operator=(const RemoteLink&) = delete;
    ~RemoteLink();  // stops the thread and waits for it

    // Starts the thread, which connects at once.
    void start();
    // Sends one request line and waits for its reply line (one containing
    // "\tRS\t"). Nothing when no reply came: connection refused, link ended,
    // or the user gave up, or a call made from inside this thread's own
    // prompt (nothing is sent then).
    // written (when given) tells whether the request went out at all.
    std::optional<std::string> call(const std::string& requestLine, bool* written = nullptr);
    // Tells the thread to disconnect and end; does not wait.
    void requestStop();
    // requestStop and wait for the thread.
    void stop();
    bool ended() const;
    // Ended on its own (the terminal hung up with a call outstanding, an
    // over-long or unasked-for reply), not stopped by the host.
    bool failed() const;
    // "Wysyłanie: " + request, "Odbieranie: " + reply, "Połączenie odrzucone",
    // or the error that ended the link (Windows-1250).
    std::string status() const;
    // Requests written whose replies have not come yet.
    size_t repliesOutstanding() const;

  private:
    struct Request {
        uint64_t id;
        std::string line;
    };

    enum class Idle { Woken, Closed, Stray };
    void run();
    bool connect();
    // Waits, with nothing outstanding, for a request or a stop (Woken), the
    // terminal closing the connection (Closed) or a reply nobody asked for.
    // Without wait, only what has already come is looked at.
    Idle watchIdle(bool wait);
    void wake();
    void failWaitingCall(uint64_t id);
    void setStatus(std::string text);
    void endLink(std::string reason);

    const Options options_;
    const KeepWaiting keepWaiting_;
    platform::TcpClient client_;  // used by the link thread only (and interrupt())
    int wakeFd_ = -1;             // eventfd: a request or a stop for the idle thread
    std::thread thread_;

    std::mutex callMutex_;                   // one call at a time
    std::atomic<std::thread::id> caller_{};  // the thread in call(), if any
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Request> unsent_;
    std::deque<uint64_t> written_;  // ids of requests awaiting their replies, oldest first
    uint64_t nextId_ = 1;
    uint64_t lastWrittenId_ = 0;
    uint64_t waitingId_ = 0;  // the call now waiting, 0 for none
    std::optional<std::string> reply_;
    bool failed_ = false;
    bool stopRequested_ = false;
    bool ended_ = false;
    bool failedOnItsOwn_ = false;
    bool started_ = false;
    std::string status_;
};

}  // namespace ledgix::remote
