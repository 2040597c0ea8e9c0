// A line-oriented TCP client for the remote-terminal link.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class TcpError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TcpClient {
  public:
    TcpClient();  // throws TcpError when the system has no descriptors left
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    ~TcpClient();

    // host: a dotted IPv4 address or a host name. A negative time-out leaves
    // the limit to the system. Closes an earlier connection first.
    // Throws TcpError (refused, unreachable, time-out, bad address).
    void connect(const std::string& host, unsigned short port, std::chrono::milliseconds timeout);
    void close();
    bool isConnected() const { return fd_ >= 0; }
    // Writes the text followed by LF; throws TcpError and closes the
    // connection on any failure (a line cut short leaves the stream unusable).
    // Waits at most the write time-out (default 30 s) for a peer that does not read.
    void writeLine(std::string_view line);
    // One line up to LF (the LF and a CR before it removed). Nothing within the
    // time-out gives std::nullopt (a partial line is kept for the next call);
    // a negative time-out waits without limit. A closed connection or a line
    // longer than maxLength throws TcpError.
    // The connection is closed (isConnected() false) when the peer closed it
    // or the socket failed; it stays open after a time-out, an interrupt or an
    // over-long line, and the caller decides (an over-long line stays
    // buffered, so every later read throws again until close).
    std::optional<std::string> readLine(std::size_t maxLength, std::chrono::milliseconds timeout);
    // Makes a blocked readLine (or connect, or a writeLine waiting for the
    // peer) on another thread return: it throws TcpError. When nothing is
    // blocked, the next such wait throws at once; close() forgets it.
    void interrupt();
    void setWriteTimeout(std::chrono::milliseconds timeout) { writeTimeout_ = timeout; }
    int fd() const { return fd_; }

  private:
    enum class Wait { Ready, TimedOut };
    // Waits for the socket (events) or the wake pipe; throws on interrupt.
    Wait waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline,
                 bool unlimited);
    void drainWakePipe();
    [[noreturn]] void failAndClose(const std::string& what, int error);

    int fd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::string pending_;
    std::string peer_;  // "host:port" for messages
    std::chrono::milliseconds writeTimeout_{30000};
};

}  // namespace platform
