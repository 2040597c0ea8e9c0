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
    TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    ~TcpClient();

    // Throws TcpError (refused, unreachable, time-out, bad address).
    void connect(const std::string& host, unsigned short port, std::chrono::milliseconds timeout);
    void close();
    bool isConnected() const { return fd_ >= 0; }
    // Writes the text followed by LF; throws TcpError.
    void writeLine(std::string_view line);
    // One line up to LF (the LF and a CR before it removed). Nothing within the
    // time-out gives std::nullopt; a closed connection or a line longer than
    // maxLength throws TcpError.
    std::optional<std::string> readLine(std::size_t maxLength, std::chrono::milliseconds timeout);
    // Makes a blocked readLine on another thread return (it throws TcpError).
    void interrupt();
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::string pending_;
};

}  // namespace platform
