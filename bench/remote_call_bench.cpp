// The remote call's round trip: the manager (ledgix.so) in remote mode against
// a terminal on loopback that answers every request at once. The caller is
// woken by the reply itself, so a call costs little more than the loopback
// round trip; a design that polls for the reply every 100 ms costs at least
// that tick.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "manager/ledgix.h"

namespace {

constexpr const char* kAddress = "127.77.92.1";
constexpr int kCalls = 2000;
constexpr double kTargetMicroseconds = 1000;

int listenOn(const char* address) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(9200);
    inet_pton(AF_INET, address, &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        std::perror("listen");
        std::exit(1);
    }
    return fd;
}

// Answers each request line with a reply of result 0, at once.
void answerAtOnce(int listener) {
    int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::string pending;
    char chunk[4096];
    const std::string reply = "\tRS\t0\t\r\n";
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        pending.append(chunk, static_cast<size_t>(n));
        size_t lf;
        while ((lf = pending.find('\n')) != std::string::npos) {
            pending.erase(0, lf + 1);
            if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) <= 0) break;
        }
    }
    ::close(fd);
}

}  // namespace

int main() {
    setenv("LEDGIX_UI", "console", 0);
    int listener = listenOn(kAddress);
    std::thread terminal(answerAtOnce, listener);

    DfText address =
        dfUtworzTekst(kAddress, static_cast<int32_t>(std::char_traits<char>::length(kAddress)));
    dfUstawIPTerminala(address);
    dfZwolnijTekst(address);

    for (int i = 0; i < 100; ++i) dfInicjujPort();  // connect and warm up
    std::vector<double> micros;
    micros.reserve(kCalls);
    int failures = 0;
    for (int i = 0; i < kCalls; ++i) {
        auto start = std::chrono::steady_clock::now();
        int32_t rc = dfInicjujPort();
        auto end = std::chrono::steady_clock::now();
        if (rc != 0) ++failures;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    dfUstawIPTerminala(nullptr);  // stops the link: the terminal sees the connection close
    terminal.join();
    ::close(listener);

    std::sort(micros.begin(), micros.end());
    double median = micros[micros.size() / 2];
    double p90 = micros[micros.size() * 9 / 10];
    std::printf("remote call without parameters, %d calls on loopback\n", kCalls);
    std::printf("  median %.1f us, 90th percentile %.1f us, failures %d\n", median, p90, failures);
    std::printf("  target: median under %.0f us -> %s\n", kTargetMicroseconds,
                median < kTargetMicroseconds && failures == 0 ? "met" : "NOT MET");
    return median < kTargetMicroseconds && failures == 0 ? 0 : 1;
}
