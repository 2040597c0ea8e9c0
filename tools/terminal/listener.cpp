/*
 * Runs the terminal's TCP side: listen() binds one socket per configured address, and serve()
 * polls those sockets plus the read end of a stop pipe, accepting allowed connections up to the
 * client limit and starting one thread per client. Each client thread cuts the received bytes into
 * lines, passes each line to the handler and writes the reply back with CRLF. The thread ends on
 * an idle or partial-line timeout, an oversized line, a failed write or a stop byte, calls gone
 * and marks its Client finished. serve() joins and closes finished clients, and the destructor
 * reaps the rest; clients_ is shared under clientsMutex_.
 */
#include "tools/terminal/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/terminal/call_executor.h"
#include "tools/terminal/request.h"

namespace terminal {
namespace {

// Gives the peer's IPv4 or IPv6 address as text for log lines; any other family leaves "?".
std::string peerText(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text,
                  sizeof text);
    return text;
}

// Loops until every byte is sent, retrying after EINTR; a zero or failed send gives false.
// MSG_NOSIGNAL means a vanished peer returns an error instead of raising SIGPIPE.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Descriptors or memory ran out: the listener stays readable, so accepting
// again at once would spin. Listening pauses this long instead.
constexpr int kAcceptPauseMs = 250;

// These errors pause accepting; any other accept error just skips that connection.
bool outOfResources(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

TerminalServer::TerminalServer(ServerOptions options, Handler handler, Gone gone, ServiceLog& log)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      gone_(std::move(gone)),
      log_(log) {
    // The pipe is made here so stopDescriptor() is valid before listen(); its read end is watched
    // by serve() and by every client thread.
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
}

// stop() comes first so client threads leave their poll; reapFinished(true) then shuts down and
// joins every client before the pipe they poll is closed.
TerminalServer::~TerminalServer() {
    stop();
    reapFinished(true);
    for (int fd : listeners_) ::close(fd);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

void TerminalServer::listen() {
    for (const auto& address : options_.listenAddresses) {
        sockaddr_storage storage{};
        socklen_t length = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        // IPv4 is tried first, then IPv6; host names are refused, not resolved. For example, "::1"
        // fails the IPv4 parse and binds as AF_INET6 on htons(9200).
        if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(options_.port);
            length = sizeof *v4;
        } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(options_.port);
            length = sizeof *v6;
        } else {
            throw std::runtime_error("not an IP address: " + address);
        }
        int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::runtime_error(address + ": " + std::strerror(errno));
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (storage.ss_family == AF_INET6)
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
            ::listen(fd, 16) != 0) {
            // errno is saved because close() may change it; sockets bound earlier stay in
            // listeners_ and are closed by the destructor.
            int error = errno;
            ::close(fd);
            throw std::runtime_error(address + " port " + std::to_string(options_.port) + ": " +
                                     std::strerror(error));
        }
        listeners_.push_back(fd);
    }
}

// The byte is never read back, so the pipe stays readable and every poll on it, in serve() and in
// each client thread, wakes; calling again only adds bytes.
void TerminalServer::stop() {
    char byte = 'x';
    ssize_t ignored = ::write(stopPipe_[1], &byte, 1);
    (void)ignored;
}

void TerminalServer::serve() {
    // The stop pipe must stay the last entry: fds.back() and the i + 1 < fds.size() loop rely on
    // it.
    std::vector<pollfd> fds;
    for (int fd : listeners_) fds.push_back({fd, POLLIN, 0});
    fds.push_back({stopPipe_[0], POLLIN, 0});
    bool paused = false;
    for (;;) {
        for (auto& p : fds) p.revents = 0;
        // While paused only the stop pipe is watched, for a short while.
        pollfd* watched = paused ? &fds.back() : fds.data();
        size_t count = paused ? 1 : fds.size();
        if (::poll(watched, count, paused ? kAcceptPauseMs : -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A stop is checked before accepting, so connections still queued then are not taken.
        if (fds.back().revents != 0) break;
        // Finished client threads are joined only when this loop wakes, from a listener or the end
        // of a pause.
        reapFinished(false);
        // A pause that ends without a stop resumes full listening on the next pass; nothing is
        // accepted in this one.
        if (paused) {
            paused = false;
            continue;
        }
        for (size_t i = 0; i + 1 < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            // One accept per ready listener per wake; poll reports a listener with a remaining
            // backlog again.
            if (accept(fds[i].fd) == AcceptOutcome::OutOfResources) paused = true;
        }
    }
    // Wake and end every client.
    std::lock_guard lock(clientsMutex_);
    // Shutting down each socket wakes its thread's recv and poll; the threads are joined later by
    // reapFinished(true) in the destructor.
    for (auto& c : clients_) ::shutdown(c->fd, SHUT_RDWR);
}

TerminalServer::AcceptOutcome TerminalServer::accept(int listener) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Other accept failures, such as a connection reset while queued, are skipped silently.
        if (!outOfResources(error)) return AcceptOutcome::Other;
        log_.write(ServiceLog::Error,
                   std::string("cannot accept a connection: ") + std::strerror(error));
        return AcceptOutcome::OutOfResources;
    }
    std::string address = peerText(peer);
    if (!options_.allowed.allows(reinterpret_cast<sockaddr*>(&peer))) {
        log_.write(ServiceLog::Warning, "connection from " + address + " refused: not allowed");
        ::close(fd);
        return AcceptOutcome::Other;
    }
    std::lock_guard lock(clientsMutex_);
    // Finished but unreaped clients are not counted: with maxClients 64 and 64 entries, 2 of them
    // finished, serving is 62 and the connection is accepted.
    size_t serving = 0;
    for (const auto& c : clients_)
        if (!c->finished) ++serving;
    if (serving >= options_.maxClients) {
        log_.write(ServiceLog::Warning, "connection from " + address + " refused: " +
                                            std::to_string(serving) + " connections already");
        ::close(fd);
        return AcceptOutcome::Other;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto client = std::make_unique<Client>();
    client->id = nextId_++;
    client->fd = fd;
    client->address = address;
    // The reference stays valid after the move because the Client lives on the heap; the thread is
    // assigned while clientsMutex_ is held, so reapFinished never sees this Client without it.
    Client& c = *client;
    clients_.push_back(std::move(client));
    log_.write(ServiceLog::Info,
               "connection from " + address + " accepted as client " + std::to_string(c.id));
    c.thread = std::thread([this, &c] { serveClient(c); });
    return AcceptOutcome::Accepted;
}

void TerminalServer::serveClient(Client& client) {
    using Clock = std::chrono::steady_clock;
    std::string buffer;
    char chunk[4096];
    // lastRequest starts at accept, so the idle limit also covers a client that never sends a
    // line.
    Clock::time_point lastRequest = Clock::now(), lineBegun{};
    std::string reason = "closed by the client";
    for (;;) {
        // Waits for the next bytes until the idle or the partial-line limit.
        Clock::time_point deadline =
            buffer.empty() ? lastRequest + options_.idleTimeout : lineBegun + options_.lineTimeout;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            reason = buffer.empty() ? "idle too long" : "request line not finished in time";
            break;
        }
        pollfd fds[2] = {{client.fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // poll waits at most 60 s at a time; the deadline is recomputed after each wake, so a
        // 12-hour idle limit is reached in steps.
        int timeout = static_cast<int>(std::min<int64_t>(left.count(), 60'000));
        if (::poll(fds, 2, timeout) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A stop is checked before reading, so requests already buffered are not performed.
        if (fds[1].revents != 0) {
            reason = "terminal stopping";
            break;
        }
        if (fds[0].revents == 0) continue;
        ssize_t n = ::recv(client.fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // End of stream and read errors both keep the reason "closed by the client".
        if (n <= 0) break;
        if (buffer.empty()) lineBegun = Clock::now();
        buffer.append(chunk, static_cast<size_t>(n));
        bool open = true;
        size_t lf;
        // Every complete line is answered in order before reading more; after a failed write the
        // remaining lines are dropped.
        while (open && (lf = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, lf);
            buffer.erase(0, lf + 1);
            // Removing a trailing CR makes CRLF and LF lines equal.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string reply;
            try {
                reply = handler_(client.id, line);
            } catch (...) {
                // A handler exception becomes a 104 reply, so one bad call does not end the
                // connection.
                reply = resultReply(kMalformedRequest);
            }
            open = writeAll(client.fd, reply + "\r\n");
            lastRequest = lineBegun = Clock::now();
        }
        if (!open) {
            reason = "reply not delivered";
            break;
        }
        // Complete lines are already removed, so only an unfinished line longer than
        // maxRequestLength gets here.
        if (buffer.size() > options_.maxRequestLength) {
            // The rest of that line cannot be told from the next request.
            writeAll(client.fd, resultReply(kMalformedRequest) + "\r\n");
            reason = "request line too long";
            break;
        }
    }
    log_.write(ServiceLog::Info, "client " + std::to_string(client.id) + " (" + client.address +
                                     ") disconnected: " + reason);
    // gone_ runs before finished is set, so the client's holdings are released before the reaper
    // can join. The socket is only shut down here; reapFinished closes it after the join, so its
    // number cannot be reused sooner.
    gone_(client.id);
    ::shutdown(client.fd, SHUT_RDWR);
    client.finished = true;
}

// Entries are taken out under the lock but joined after it is released, so a thread that is slow
// to end does not hold up accept().
void TerminalServer::reapFinished(bool all) {
    std::list<std::unique_ptr<Client>> done;
    {
        std::lock_guard lock(clientsMutex_);
        for (auto it = clients_.begin(); it != clients_.end();) {
            if (all || (*it)->finished) {
                done.push_back(std::move(*it));
                it = clients_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& c : done) {
        // With all, clients still being served are woken by this shutdown before the join.
        if (all) ::shutdown(c->fd, SHUT_RDWR);
        if (c->thread.joinable()) c->thread.join();
        ::close(c->fd);
    }
}

}  // namespace terminal
