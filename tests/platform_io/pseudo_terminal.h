// The far end of a serial line for the tests: the master side of a
// pseudo-terminal, whose slave side a SerialPort opens as "COMn".
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

// Owns the master descriptor of a pseudo-terminal; the slave path is what tests give a SerialPort.
// Copying is deleted so the descriptor is closed exactly once.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        // O_NOCTTY keeps the terminal from becoming the process's controlling terminal. O_CLOEXEC
        // keeps the descriptor out of helper processes the tests spawn.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0) throw std::runtime_error("posix_openpt failed");
        char name[128];
        // grantpt and unlockpt must succeed before the slave side can be opened, and ptsname_r
        // supplies its path. On failure the master is closed here, because the destructor does not
        // run for a constructor that throws.
        if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
            ::ptsname_r(master_, name, sizeof name) != 0) {
            ::close(master_);
            throw std::runtime_error("cannot prepare the pseudo-terminal");
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        slavePath_ = name;
    }
    ~PseudoTerminal() { closeMaster(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Tests close the master to make the device vanish under an open port. Setting -1 makes a
    // later call, and the destructor, do nothing.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    // Writes every byte, waiting at most `bound` in all.
    bool write(std::string_view bytes, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        // One deadline covers the whole call, so bound limits the total time and not each single
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!bytes.empty()) {
            const ssize_t written = ::write(master_, bytes.data(), bytes.size());
            if (written > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            } else if (!waitUntil(POLLOUT, deadline)) {
                return false;
            }
        }
        return true;
    }

    // Reads until `count` bytes have come, the line fails, or `bound` ends.
    std::string read(std::size_t count,
                     std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        std::string got;
        char buffer[4096];
        while (got.size() < count) {
            // Asks for no more than the bytes still missing, so it never reads past count. For
            // example, count 10000 reads at most 4096, 4096 and then 1808.
            const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                break;
            } else if (!waitUntil(POLLIN, deadline)) {
                break;
            }
        }
        return got;
    }

  private:
    // Returns false only when no whole millisecond is left or poll fails. A poll that times out
    // still returns true; the caller retries, and its next call finds the deadline passed.
    bool waitUntil(short events, std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{master_, events, 0};
        return ::poll(&watched, 1, static_cast<int>(left.count())) >= 0;
    }

    int master_ = -1;
    std::string slavePath_;
};
