/*
 * Exercises platform::TcpClient against real sockets on the loopback network: refused and
 * timed-out connects, line writes, length-limited line reads, read time-outs, peer close,
 * interrupt and reconnect. LoopbackServer owns a socket bound to a 127.x address of its own with a
 * kernel-chosen port, plus every peer descriptor it accepts, and closes all of them when
 * destroyed. Link connects a client to such a server and accepts the server's end. Each test
 * therefore builds a server, then a Link, and then drives bytes from the peer side with the static
 * send and receive helpers. Every test uses a different address, so their sockets never meet.
 */
#include "platform/tcp_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::TcpClient;
using platform::TcpError;

namespace {

// A listening socket on a loopback address of its own and an ephemeral port.
class LoopbackServer {
  public:
    // With listening false the port is bound but never listened on, so connections to it are
    // refused; backlog is passed to listen as the accept queue size.
    explicit LoopbackServer(const char* address, int backlog = 4, bool listening = true)
        : address_(address) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // Port 0 asks the kernel for an ephemeral port, which getsockname reads back after bind.
        local.sin_port = 0;
        ::inet_pton(AF_INET, address, &local.sin_addr);
        // The || chain stops at the first failure, so bind is never tried on a descriptor of -1,
        // and listen is skipped when listening is false.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            (listening && ::listen(fd_, backlog) != 0)) {
            throw std::runtime_error("cannot set up the loopback server");
        }
        socklen_t size = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size);
        // sin_port is in network byte order, hence ntohs.
        port_ = ntohs(local.sin_port);
    }
    ~LoopbackServer() {
        // Accepted peers belong to the server, so tests shut them down but never close them
        // themselves.
        for (int peer : peers_) ::close(peer);
        ::close(fd_);
    }

    const char* address() const { return address_; }
    unsigned short port() const { return port_; }

    // The next connection, or -1 when none comes within the bound.
    int accept(std::chrono::milliseconds bound = 10s) {
        pollfd watched{fd_, POLLIN, 0};
        // A time-out (0) or a poll error (negative) returns -1 without calling accept4.
        if (::poll(&watched, 1, static_cast<int>(bound.count())) <= 0) return -1;
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer >= 0) {
            const int on = 1;
            ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            peers_.push_back(peer);
        }
        return peer;
    }

    static void send(int peer, std::string_view bytes) {
        // MSG_NOSIGNAL stops a send to a closed connection from raising SIGPIPE; a failing
        // ASSERT_EQ here returns only from this void helper, not from the calling test.
        ASSERT_EQ(::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Reads until `count` bytes have come or the bound ends.
    static std::string receive(int peer, std::size_t count, std::chrono::milliseconds bound = 10s) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd watched{peer, POLLIN, 0};
            // Polling in 100 ms slices lets the loop recheck the deadline; a quiet slice just
            // loops again.
            if (::poll(&watched, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            // 0 means the peer closed, so the bytes gathered so far are returned, possibly fewer
            // than count.
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    const char* address_;
    int fd_ = -1;
    unsigned short port_ = 0;
    std::vector<int> peers_;
};

// A client connected to `server`, and the server's end of that connection.
struct Link {
    TcpClient client;
    int peer = -1;

    explicit Link(LoopbackServer& server) {
        // The kernel completes the handshake from the listen queue, so connect returns before
        // accept is ever called.
        client.connect(server.address(), server.port(), 10s);
        peer = server.accept();
        // A constructor cannot use ASSERT, so a missing connection throws instead.
        if (peer < 0) throw std::runtime_error("no connection arrived");
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(TcpClient, ConnectRefusedThrows) {
    // Bound but not listening: the connection is refused.
    LoopbackServer closed("127.77.0.2", 0, false);
    TcpClient client;
    try {
        client.connect(closed.address(), closed.port(), 10s);
        FAIL() << "connected to a port nobody listens on";
    } catch (const TcpError& error) {
        // The error text must name both the address and the cause.
        EXPECT_TRUE(contains(error.what(), "127.77.0.2")) << error.what();
        EXPECT_TRUE(contains(error.what(), "refused")) << error.what();
    }
    EXPECT_FALSE(client.isConnected());
}

TEST(TcpClient, ConnectGivesUpAtItsTimeOut) {
    // A listener whose accept queue is full drops further connection
    // requests, so a connect can only end by its time-out.
    LoopbackServer server("127.77.0.3", 0);
    // Clients that connected are kept alive, so their connections keep taking up the queue.
    std::vector<std::unique_ptr<TcpClient>> clients;
    bool timedOut = false;
    // At most eight attempts; the loop stops at the first one that times out.
    for (int attempt = 0; attempt < 8 && !timedOut; ++attempt) {
        auto client = std::make_unique<TcpClient>();
        try {
            client->connect(server.address(), server.port(), 300ms);
            clients.push_back(std::move(client));
        } catch (const TcpError& error) {
            EXPECT_TRUE(contains(error.what(), "timed out")) << error.what();
            // client is still usable here because it is moved into clients only after a successful
            // connect.
            EXPECT_FALSE(client->isConnected());
            timedOut = true;
        }
    }
    EXPECT_TRUE(timedOut);
}

TEST(TcpClient, ConnectWithoutHostThrows) {
    TcpClient client;
    // An empty host must throw without leaving the client connected.
    EXPECT_THROW(client.connect("", 9200, 1s), TcpError);
    EXPECT_FALSE(client.isConnected());
}

TEST(TcpClient, WriteLineSendsTheTextAndLf) {
    LoopbackServer server("127.77.0.4");
    Link link(server);
    // writeLine adds only LF; the CR already in the text goes out unchanged.
    link.client.writeLine("\tNF\tdfInicjujPort\t\tRS\t\r");
    // An empty line sends just LF.
    link.client.writeLine("");
    const std::string expected = "\tNF\tdfInicjujPort\t\tRS\t\r\n\n";
    EXPECT_EQ(LoopbackServer::receive(link.peer, expected.size()), expected);
}

// One readLine scenario: the peer sends the pieces in order, each read uses maxLength, and lines
// are the results expected from successive reads.
struct LineCase {
    const char* label;
    std::vector<std::string> sends;
    std::size_t maxLength;
    std::vector<std::string> lines;  // read in order
    bool thenTooLong;                // the read after the lines throws
};

TEST(TcpClient, ReadLineTakesLinesAsTheyCome) {
    // The cases with a limit of 5 and 50 show that the limit counts the text without its CR LF,
    // that an over-long line is refused even before any LF arrives, and that a good line in the
    // same send is still returned before the error.
    const LineCase cases[] = {
        {"LF and CR LF", {"first\r\nsecond\n"}, 100, {"first", "second"}, false},
        {"empty lines", {"\n\r\n"}, 100, {"", ""}, false},
        {"split over sends", {"par", "tial li", "ne\r", "\n"}, 100, {"partial line"}, false},
        {"CR inside is kept", {"a\rb\r\n"}, 100, {"a\rb"}, false},
        {"exactly the limit", {"abcde\r", "\n"}, 5, {"abcde"}, false},
        {"no practical limit", {"ab", "c\n"}, SIZE_MAX, {"abc"}, false},
        {"over the limit", {std::string(100, 'x') + "\n"}, 50, {}, true},
        {"over the limit without LF", {std::string(100, 'x')}, 50, {}, true},
        {"good line then long", {"ok\n" + std::string(60, 'y') + "\n"}, 50, {"ok"}, true},
    };
    LoopbackServer server("127.77.0.5");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh connection, so no case sees bytes that are left over from an
        // earlier one.
        Link link(server);
        // The sender runs alongside the reads, so a read may find only part of a line buffered and
        // must wait for the rest.
        std::thread sender([&] {
            for (const auto& piece : c.sends) {
                LoopbackServer::send(link.peer, piece);
                std::this_thread::sleep_for(20ms);
            }
        });
        for (const auto& expected : c.lines) {
            const auto line = link.client.readLine(c.maxLength, 10s);
            ASSERT_TRUE(line.has_value());
            EXPECT_EQ(*line, expected);
        }
        // Joining before the over-long read means all of its bytes have been sent by then.
        sender.join();
        if (c.thenTooLong) {
            try {
                link.client.readLine(c.maxLength, 10s);
                ADD_FAILURE() << "an over-long line was accepted";
            } catch (const TcpError& error) {
                EXPECT_TRUE(contains(error.what(), "longer than")) << error.what();
            }
        }
    }
}

TEST(TcpClient, ReadTimeOutKeepsThePartialLine) {
    LoopbackServer server("127.77.0.6");
    Link link(server);
    // With nothing sent, a read that times out returns nullopt rather than throwing.
    EXPECT_EQ(link.client.readLine(100, 50ms), std::nullopt);
    LoopbackServer::send(link.peer, "ab");
    // The client must keep "ab" after this time-out, so the next read can finish the line as
    // "abc".
    EXPECT_EQ(link.client.readLine(100, 50ms), std::nullopt);
    EXPECT_TRUE(link.client.isConnected());
    LoopbackServer::send(link.peer, "c\n");
    EXPECT_EQ(link.client.readLine(100, 10s), "abc");
    // A 0 ms time-out with nothing buffered returns nullopt at once.
    EXPECT_EQ(link.client.readLine(100, 0ms), std::nullopt);
}

TEST(TcpClient, PeerCloseThrowsAndDisconnects) {
    LoopbackServer server("127.77.0.7");
    // Runs once with nothing sent and once with a line lacking its LF: an unfinished line at close
    // must still fail rather than be returned.
    for (const std::string last : {"", "unfinished"}) {
        SCOPED_TRACE(last);
        Link link(server);
        if (!last.empty()) LoopbackServer::send(link.peer, last);
        ::shutdown(link.peer, SHUT_RDWR);
        try {
            link.client.readLine(100, 10s);
            ADD_FAILURE() << "read from a closed connection";
        } catch (const TcpError& error) {
            EXPECT_TRUE(contains(error.what(), "closed")) << error.what();
        }
        EXPECT_FALSE(link.client.isConnected());
        // Once the close is seen, the client counts as disconnected and every later read or write
        // throws.
        EXPECT_THROW(link.client.readLine(100, 10s), TcpError);
        EXPECT_THROW(link.client.writeLine("x"), TcpError);
    }
}

TEST(TcpClient, InterruptWakesABlockedRead) {
    LoopbackServer server("127.77.0.8");
    Link link(server);
    std::string failure;
    std::thread reader([&] {
        try {
            // A negative time-out makes the read wait with no bound, so only interrupt can end it
            // here.
            link.client.readLine(100, std::chrono::milliseconds(-1));
            failure = "returned a line";
        } catch (const TcpError& error) {
            failure = error.what();
        }
    });
    // This may run before the reader blocks, so the test relies on an early interrupt being held
    // until the read takes it.
    link.client.interrupt();
    reader.join();
    EXPECT_TRUE(contains(failure, "interrupted")) << failure;

    // The interrupt is spent; the connection still works.
    EXPECT_TRUE(link.client.isConnected());
    LoopbackServer::send(link.peer, "after\n");
    EXPECT_EQ(link.client.readLine(100, 10s), "after");
}

TEST(TcpClient, ReconnectAfterClose) {
    LoopbackServer server("127.77.0.9");
    Link link(server);
    // The interrupt is left pending when close runs.
    link.client.interrupt();
    link.client.close();
    EXPECT_FALSE(link.client.isConnected());
    // A second close of an already closed client is expected not to throw.
    link.client.close();
    // close() forgets a pending interrupt.
    link.client.connect(server.address(), server.port(), 10s);
    // A second connection from the same client object; the first peer stays owned by the server.
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    LoopbackServer::send(peer, "fresh\n");
    // Had the interrupt outlived close, this read would throw instead of returning the line.
    EXPECT_EQ(link.client.readLine(100, 10s), "fresh");
}

}  // namespace
