// Loopback addresses and servers for the remote tests. Port 9200 is fixed, so
// each test takes a loopback address of its own, derived from its name.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace remote_test {

// 127.x.y.z from a hash of the running test's name (never .0 or .255).
inline std::string testAddress(int salt = 0) {
    // current_test_info is null when no test is running, so this may only be called from inside a
    // test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // The salt moves the hash's starting value, so one test can draw several different addresses.
    uint32_t h = 2166136261u + static_cast<uint32_t>(salt) * 16777619u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Each octet is 1 plus a remainder mod 254, so it lies in 1..254; for example, h % 254 == 0
    // gives a last octet of 1.
    return "127." + std::to_string(1 + (h >> 16) % 254) + "." + std::to_string(1 + (h >> 8) % 254) +
           "." + std::to_string(1 + h % 254);
}

inline int listenOn(const std::string& address, unsigned short port = 9200) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A blocking client connection (for the tests that play workstations).
inline int connectTo(const std::string& address, unsigned short port = 9200) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // After 30 s without data, recv on this descriptor fails instead of blocking.
    timeval tv{30, 0};  // no test waits for ever
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

inline bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        // A 0 or negative return gives up; short sends loop until every byte has gone.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// One line up to LF (CR LF removed); nothing on close or time-out.
inline std::optional<std::string> readLine(int fd, std::string& pending) {
    for (;;) {
        // Complete lines already in pending are served first, before reading any more from the
        // socket.
        size_t lf = pending.find('\n');
        if (lf != std::string::npos) {
            std::string line = pending.substr(0, lf);
            pending.erase(0, lf + 1);
            // Only one CR directly before the LF is removed.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        char chunk[4096];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // On close, error or receive time-out, any partial line stays in pending for the caller.
        if (n <= 0) return std::nullopt;
        pending.append(chunk, static_cast<size_t>(n));
    }
}

// A terminal whose every answer the test scripts. It serves one connection at
// a time and records each request line (with whether it ended in CR LF).
class ScriptedTerminal {
  public:
    // The replies (raw bytes, line ends included) for one request line.
    using Script = std::function<std::string(const std::string& line)>;

    explicit ScriptedTerminal(
        const std::string& address,
        Script script = [](const std::string&) { return "\tRS\t0\t\r\n"; })
        : script_(std::move(script)) {
        listener_ = listenOn(address);
        if (listener_ < 0) throw std::runtime_error("cannot listen on " + address);
        // The pipe's read end is polled by run; a byte written to it ends the serving loop.
        if (::pipe(stop_) != 0) throw std::runtime_error("pipe");
        // The thread starts last, once the listener and the pipe exist.
        thread_ = std::thread([this] { run(); });
    }
    ScriptedTerminal(const ScriptedTerminal&) = delete;
    ScriptedTerminal& operator=(const ScriptedTerminal&) = delete;
    ~ScriptedTerminal() {
        // Without the stop byte join would hang for ever, so a failed write aborts instead.
        if (::write(stop_[1], "x", 1) != 1) std::abort();
        thread_.join();
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }

    void setScript(Script script) {
        std::lock_guard lock(mutex_);
        script_ = std::move(script);
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool allEndedInCrLf() {
        std::lock_guard lock(mutex_);
        return allCrLf_;
    }
    // Waits until n request lines have come (bounded).
    bool waitForLines(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return lines_.size() >= n; });
    }
    // Raw bytes to the connection being served.
    void send(const std::string& bytes) {
        std::lock_guard lock(mutex_);
        // Sent from the caller's thread while holding the mutex; without a connection nothing
        // happens.
        if (client_ >= 0) sendAll(client_, bytes);
    }
    // Closes the connection being served.
    void hangUp() {
        std::lock_guard lock(mutex_);
        // shutdown rather than close: run then sees recv return 0, closes the descriptor and
        // clears client_ itself.
        if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }
    int connections() {
        std::lock_guard lock(mutex_);
        return connections_;
    }

  private:
    void run() {
        std::string pending;
        for (;;) {
            // client_ is copied under the lock; poll ignores an entry whose descriptor is -1.
            pollfd fds[3] = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}, {-1, POLLIN, 0}};
            {
                std::lock_guard lock(mutex_);
                fds[2].fd = client_;
            }
            // A failing poll, such as one interrupted by a signal, is simply retried.
            if (::poll(fds, 3, -1) < 0) continue;
            // Stop is checked before anything else, so a pending connection or data never delays
            // the end.
            if (fds[0].revents) break;
            if (fds[1].revents & POLLIN) {
                int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                std::lock_guard lock(mutex_);
                // A new connection replaces the old one, which is closed, so only one is ever
                // served.
                if (client_ >= 0) ::close(client_);
                client_ = fd;
                ++connections_;
                pending.clear();
                fds[2].fd = -1;  // closed above; its number may now be the new one's
            }
            // Any event counts, including a hang-up or an error, which make recv return 0 or -1
            // and so close the connection.
            if (fds[2].fd >= 0 && fds[2].revents) {
                char chunk[65536];
                ssize_t n = ::recv(fds[2].fd, chunk, sizeof chunk, 0);
                std::unique_lock lock(mutex_);
                if (n <= 0) {
                    ::close(client_);
                    client_ = -1;
                    continue;
                }
                pending.append(chunk, static_cast<size_t>(n));
                size_t lf;
                while ((lf = pending.find('\n')) != std::string::npos) {
                    std::string line = pending.substr(0, lf);
                    pending.erase(0, lf + 1);
                    // An empty line, or one without a CR before its LF, clears allCrLf_ for good.
                    if (line.empty() || line.back() != '\r')
                        allCrLf_ = false;
                    else
                        line.pop_back();
                    lines_.push_back(line);
                    changed_.notify_all();
                    // The script runs on a copy with the lock released, so it may call hangUp,
                    // send or setScript, which all take the mutex.
                    Script script = script_;
                    lock.unlock();
                    std::string reply = script(line);
                    lock.lock();
                    // An empty reply sends nothing, and nothing is sent once the connection has
                    // gone.
                    if (!reply.empty() && client_ >= 0) sendAll(client_, reply);
                }
            }
        }
        std::lock_guard lock(mutex_);
        if (client_ >= 0) ::close(client_);
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Script script_;
    // Every request line since construction, across all connections, in arrival order.
    std::vector<std::string> lines_;
    bool allCrLf_ = true;
    int client_ = -1;
    // Counts accepted connections, including replaced ones.
    int connections_ = 0;
};

}  // namespace remote_test
