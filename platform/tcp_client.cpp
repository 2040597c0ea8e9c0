/*
 * A line-oriented TCP client built on non-blocking sockets. connect resolves the host and tries
 * each address in turn, all within one shared deadline. writeLine and readLine loop over send and
 * recv and wait through waitFor, which polls the socket together with a self-pipe. That pipe lets
 * interrupt() on another thread end any wait by making it throw. pending_ keeps received bytes
 * between readLine calls, so a partial line survives a time-out, and failures that leave the
 * stream unusable go through failAndClose, which closes and then throws.
 */
#include "platform/tcp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {

namespace {

std::string systemText(int error) {
    return std::system_category().message(error);
}

// Frees the getaddrinfo list on every exit from connect, including the exceptions thrown by
// waitFor.
struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Closes a socket that is not (yet) the client's connection.
struct SocketGuard {
    int fd;
    ~SocketGuard() {
        if (fd >= 0) ::close(fd);
    }
    // Hands the descriptor to the caller and sets fd to -1, so the destructor no longer closes it.
    int release() { return std::exchange(fd, -1); }
};

}  // namespace

TcpClient::TcpClient() {
    // Non-blocking, so interrupt's write cannot block on a full pipe, and drainWakePipe's read
    // loop stops with EAGAIN once the pipe is empty.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw TcpError("Cannot create the TCP client's wake pipe: " + systemText(errno));
    }
}

TcpClient::~TcpClient() {
    // close() drains the wake pipe, so it must run while both pipe ends are still open.
    close();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void TcpClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Clearing the buffer keeps bytes from an old connection out of the next one, and draining
    // forgets an interrupt that is still pending.
    pending_.clear();
    drainWakePipe();
}

void TcpClient::interrupt() {
    const char wake = 1;
    // A full pipe already holds a wake-up; nothing is lost.
    [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &wake, 1);
}

void TcpClient::drainWakePipe() {
    char sink[64];
    // Reads until read returns 0 or -1; -1 with EAGAIN means the non-blocking pipe is empty.
    while (::read(wakePipe_[0], sink, sizeof sink) > 0) {
    }
}

void TcpClient::failAndClose(const std::string& what, int error) {
    std::string message = "Connection to " + peer_ + ": " + what;
    // An error of 0 adds no system text, for failures such as a time-out or a peer that closed.
    if (error != 0) message += ": " + systemText(error);
    close();
    throw TcpError(message);
}

TcpClient::Wait TcpClient::waitFor(int fd, short events,
                                   std::chrono::steady_clock::time_point deadline, bool unlimited) {
    // The remaining time is computed again on each pass, so restarting after EINTR never stretches
    // the deadline. ceil turns 0.4 ms left into a 1 ms wait rather than a zero-length poll. The
    // clamp gives 0 once the deadline has passed. -1 makes poll wait without limit.
    for (;;) {
        int waitMs = -1;
        if (!unlimited) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
        }
        pollfd watched[2] = {{fd, events, 0}, {wakePipe_[0], POLLIN, 0}};
        const int ready = ::poll(watched, 2, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw TcpError("Connection to " + peer_ + ": waiting failed: " + systemText(errno));
        }
        // The wake pipe is checked before the socket, so an interrupt wins even when the socket is
        // ready as well.
        if (watched[1].revents != 0) {
            drainWakePipe();
            throw TcpError("Connection to " + peer_ + ": interrupted");
        }
        // POLLERR and POLLHUP also count as ready, so the caller's next send, recv or getsockopt
        // reports the actual error.
        if (watched[0].revents != 0) return Wait::Ready;
        // Only a poll started with zero time left reports a time-out; any other empty return loops
        // and measures again.
        if (waitMs == 0) return Wait::TimedOut;
    }
}

void TcpClient::connect(const std::string& host, unsigned short port,
                        std::chrono::milliseconds timeout) {
    // Unlike close(), this does not drain the wake pipe, so an earlier interrupt() still makes the
    // wait below throw if connect has to wait.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    pending_.clear();
    // Set before the empty-host check so every message names the target; an empty host gives
    // ":port".
    peer_ = host + ":" + std::to_string(port);
    if (host.empty()) throw TcpError("Cannot connect: no host address given");

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    // The port goes in as a decimal service string; AF_UNSPEC returns IPv4 and IPv6 addresses in
    // the resolver's order.
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        throw TcpError("Cannot connect to " + peer_ + ": " +
                       (resolved == EAI_SYSTEM ? systemText(errno) : gai_strerror(resolved)));
    }
    std::unique_ptr<addrinfo, AddressListDeleter> addresses(found);

    // A single deadline covers all addresses, so a slow first address uses up time the later ones
    // would have had.
    const bool unlimited = timeout.count() < 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Only the last address's failure is reported; an empty list keeps "no address".
    std::string lastError = "no address";
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        SocketGuard socket{::socket(address->ai_family,
                                    address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                    address->ai_protocol)};
        if (socket.fd < 0) {
            lastError = systemText(errno);
            continue;
        }
        if (::connect(socket.fd, address->ai_addr, address->ai_addrlen) != 0) {
            // EINTR is treated like EINPROGRESS: the connect carries on in the background, and the
            // code waits for the socket to become writable and then reads SO_ERROR.
            if (errno != EINPROGRESS && errno != EINTR) {
                lastError = systemText(errno);
                continue;
            }
            // A time-out ends the whole connect at once, without trying the remaining addresses; a
            // timeout of 5000 gives "timed out after 5000 ms".
            if (waitFor(socket.fd, POLLOUT, deadline, unlimited) == Wait::TimedOut) {
                throw TcpError("Cannot connect to " + peer_ + ": timed out after " +
                               std::to_string(timeout.count()) + " ms");
            }
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
            if (error != 0) {
                lastError = systemText(error);
                continue;
            }
        }
        // Requests are single short lines: send each at once.
        const int on = 1;
        ::setsockopt(socket.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A connect that succeeds at once skips the wait. After release, the guard no longer
        // closes the socket.
        fd_ = socket.release();
        return;
    }
    throw TcpError("Cannot connect to " + peer_ + ": " + lastError);
}

void TcpClient::writeLine(std::string_view line) {
    if (fd_ < 0) throw TcpError("Not connected");
    // The LF is appended to a copy so that the text and its LF go out through the same send loop.
    std::string data(line);
    data += '\n';
    const bool unlimited = writeTimeout_.count() < 0;
    // The deadline covers the whole line, not each partial send.
    const auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes a closed peer come back as an EPIPE error instead of a SIGPIPE
        // signal.
        const ssize_t sent = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (sent >= 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (errno == EINTR) continue;
        // EAGAIN means the send buffer is full; any other error closes the connection and throws.
        if (errno != EAGAIN) failAndClose("send failed", errno);
        Wait wait;
        try {
            wait = waitFor(fd_, POLLOUT, deadline, unlimited);
        } catch (const TcpError&) {
            // A line cut short leaves the stream unusable.
            close();
            throw;
        }
        if (wait == Wait::TimedOut) {
            failAndClose("send timed out after " + std::to_string(writeTimeout_.count()) + " ms",
                         0);
        }
    }
}

std::optional<std::string> TcpClient::readLine(std::size_t maxLength,
                                               std::chrono::milliseconds timeout) {
    if (fd_ < 0) throw TcpError("Not connected");
    const bool unlimited = timeout.count() < 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto tooLong = [&] {
        return TcpError("Connection to " + peer_ + ": received line longer than " +
                        std::to_string(maxLength) + " characters");
    };
    for (;;) {
        // A line already buffered is returned before any new read, so several lines received by
        // one recv are served by later calls without waiting.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::size_t length = end;
            // Only one CR before the LF is removed. With pending_ "OK\r\nNEXT", end is 3 and
            // length is 2, so the call returns "OK" and keeps "NEXT".
            if (length > 0 && pending_[length - 1] == '\r') --length;
            // An over-long line stays buffered: the stream has lost its line
            // boundaries, and every later read fails the same way.
            if (length > maxLength) throw tooLong();
            std::string line = pending_.substr(0, length);
            pending_.erase(0, end + 1);
            return line;
        }
        // Without LF yet: maxLength characters and a CR may still make a line.
        if (pending_.size() > maxLength &&
            (pending_.size() - maxLength > 1 || pending_.back() != '\r')) {
            throw tooLong();
        }
        // A time-out returns nullopt and leaves pending_ untouched for the next call.
        if (waitFor(fd_, POLLIN, deadline, unlimited) == Wait::TimedOut) return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            failAndClose("closed by the peer", 0);
        } else if (errno != EINTR && errno != EAGAIN) {
            failAndClose("receive failed", errno);
        }
    }
}

}  // namespace platform
