#include "tools/terminal/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/terminal/call_executor.h"
#include "tools/terminal/request.h"

namespace terminal {
namespace {

std::string peerText(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text,
                  sizeof text);
    return text;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

TerminalServer::TerminalServer(ServerOptions options, Handler handler, Gone gone, std::ostream& log)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      gone_(std::move(gone)),
      log_(log) {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
}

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
            int error = errno;
            ::close(fd);
            throw std::runtime_error(address + " port " + std::to_string(options_.port) + ": " +
                                     std::strerror(error));
        }
        listeners_.push_back(fd);
    }
}

void TerminalServer::stop() {
    char byte = 'x';
    ssize_t ignored = ::write(stopPipe_[1], &byte, 1);
    (void)ignored;
}

void TerminalServer::serve() {
    std::vector<pollfd> fds;
    for (int fd : listeners_) fds.push_back({fd, POLLIN, 0});
    fds.push_back({stopPipe_[0], POLLIN, 0});
    for (;;) {
        for (auto& p : fds) p.revents = 0;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds.back().revents != 0) break;
        reapFinished(false);
        for (size_t i = 0; i + 1 < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            int fd =
                ::accept4(fds[i].fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
            if (fd < 0) continue;
            if (!options_.allowed.allows(reinterpret_cast<sockaddr*>(&peer))) {
                std::lock_guard lock(logMutex_);
                log_ << "ledgix-terminal: refused " << peerText(peer) << " (not allowed)\n";
                ::close(fd);
                continue;
            }
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard lock(clientsMutex_);
            auto client = std::make_unique<Client>();
            client->id = nextId_++;
            client->fd = fd;
            Client& c = *client;
            clients_.push_back(std::move(client));
            c.thread = std::thread([this, &c] { serveClient(c); });
        }
    }
    // Wake and end every client.
    std::lock_guard lock(clientsMutex_);
    for (auto& c : clients_) ::shutdown(c->fd, SHUT_RDWR);
}

void TerminalServer::serveClient(Client& client) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        pollfd fds[2] = {{client.fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) break;
        ssize_t n = ::recv(client.fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        bool open = true;
        size_t lf;
        while (open && (lf = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, lf);
            buffer.erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            open = writeAll(client.fd, handler_(client.id, line) + "\r\n");
        }
        if (!open) break;
        if (buffer.size() > options_.maxRequestLength) {
            // The rest of that line cannot be told from the next request.
            writeAll(client.fd, resultReply(kMalformedRequest) + "\r\n");
            std::lock_guard lock(logMutex_);
            log_ << "ledgix-terminal: client " << client.id << " sent a line too long\n";
            break;
        }
    }
    gone_(client.id);
    ::shutdown(client.fd, SHUT_RDWR);
    client.finished = true;
}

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
        if (all) ::shutdown(c->fd, SHUT_RDWR);
        if (c->thread.joinable()) c->thread.join();
        ::close(c->fd);
    }
}

}  // namespace terminal
