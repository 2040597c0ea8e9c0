/*
 * Connects the printer to a pseudo-terminal and serves a control socket, all from one ppoll loop
 * in run. start opens the master, makes the slave raw at 9600 bit/s, and on request opens the
 * paper file, binds the control socket and links a path to the device. Bytes read from the master
 * go to the printer. schedule cuts the printer's reply into timed Pending pieces so faults can
 * delay, chunk or pace it, and writeDueOutput sends each piece when due. After every printer input
 * and every control command, the new paper text is written out and a requested hang-up closes the
 * master.
 */
#include "tools/emulator/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace emulator {

namespace {

using namespace std::chrono_literals;

// While no client has the slave open, the master reports a hang-up at once
// on every poll; it is left alone this long before the next look.
constexpr auto kQuietWhileClosed = 20ms;
// How long "sync" waits for the line to go quiet, and how long it waits in
// any case: bytes a client has just written reach the master a moment later.
constexpr auto kIdleWaitLimit = 5s;
constexpr auto kIdleSettle = 5ms;
constexpr size_t kMaxControlLine = 64 * 1024;

// The signal handler writes a byte to this pipe, and run polls its read end first, so a signal
// ends the loop even between wake-ups.
int stopPipe[2] = {-1, -1};

// Only write is called here, and errno is restored so the interrupted code does not see it
// changed.
void onStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

bool PtyServer::installSignalHandlers(std::string& error) {
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = systemError("pipe");
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // The three stop signals only wake the loop through the pipe. SIGPIPE is ignored so that
    // writing to a closed peer fails with an error rather than ending the process.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

PtyServer::PtyServer(Printer& printer, WireRecorder& wire, const Options& options)
    : printer_(printer),
      wire_(wire),
      options_(options),
      session_{printer, wire, "", false, false} {}

// The control socket file is removed only if it was bound, and the device link only if start made
// it and it still points at this device.
PtyServer::~PtyServer() {
    for (Client& client : clients_) ::close(client.fd);
    if (listen_ >= 0) {
        ::close(listen_);
        ::unlink(options_.control.c_str());
    }
    if (master_ >= 0) ::close(master_);
    removeLink();
    if (paperFile_) std::fclose(paperFile_);
}

bool PtyServer::start(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = systemError("pseudo-terminal");
        return false;
    }
    char name[PATH_MAX];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error = systemError("ptsname");
        return false;
    }
    device_ = name;
    session_.device = device_;
    // The slave's settings outlast this open: raw, so that the driver's bytes
    // pass unchanged (no echo, no line editing, no CR/LF translation).
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error = systemError(device_);
        return false;
    }
    termios settings{};
    if (::tcgetattr(slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::cfsetispeed(&settings, B9600);
        ::cfsetospeed(&settings, B9600);
        // VMIN 1 with VTIME 0 makes a blocking read on the slave return as soon as one byte is
        // there.
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        ::tcsetattr(slave, TCSANOW, &settings);
    }
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    if (!options_.paper.empty()) {
        paperFile_ = std::fopen(options_.paper.c_str(), "w");
        if (!paperFile_) {
            error = systemError(options_.paper);
            return false;
        }
    }
    if (!options_.control.empty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the terminating NUL, so a path of exactly its size is refused.
        if (options_.control.size() >= sizeof address.sun_path) {
            error = options_.control + ": socket path too long";
            return false;
        }
        std::strcpy(address.sun_path, options_.control.c_str());
        struct stat existing {};
        // A leftover socket file is replaced; any other kind of file is left alone and start
        // fails.
        if (::lstat(address.sun_path, &existing) == 0) {
            if (!S_ISSOCK(existing.st_mode)) {
                error = options_.control + ": exists and is not a socket";
                return false;
            }
            ::unlink(address.sun_path);
        }
        listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // Only the user who started the emulator may drive it.
        const mode_t oldMask = ::umask(0077);
        const bool bound = listen_ >= 0 && ::bind(listen_, reinterpret_cast<sockaddr*>(&address),
                                                  sizeof address) == 0;
        ::umask(oldMask);
        if (!bound || ::listen(listen_, 8) != 0) {
            error = systemError(options_.control);
            if (listen_ >= 0) ::close(listen_);
            listen_ = -1;
            return false;
        }
    }
    if (!options_.link.empty()) {
        struct stat existing {};
        if (::lstat(options_.link.c_str(), &existing) == 0) {
            if (!S_ISLNK(existing.st_mode)) {
                error = options_.link + ": exists and is not a symlink";
                return false;
            }
            ::unlink(options_.link.c_str());
        }
        if (::symlink(device_.c_str(), options_.link.c_str()) != 0) {
            error = systemError(options_.link);
            return false;
        }
        linkMade_ = true;
    }
    return true;
}

void PtyServer::removeLink() {
    if (!linkMade_) return;
    linkMade_ = false;
    // Only our own link: someone may have pointed it elsewhere since.
    char target[PATH_MAX];
    // readlink adds no terminating NUL, hence the size minus one and the explicit length.
    const ssize_t length = ::readlink(options_.link.c_str(), target, sizeof target - 1);
    if (length >= 0 && std::string(target, size_t(length)) == device_) {
        ::unlink(options_.link.c_str());
    }
}

void PtyServer::run() {
    while (!session_.quitRequested) {
        Clock::time_point now = Clock::now();
        writeDueOutput(now);
        for (Client& client : clients_) {
            // A waiting sync is answered once kIdleSettle has passed and the line is idle, or with
            // an error at kIdleWaitLimit. The commands it held back then run.
            if (client.waitingIdle && now >= client.idleNotBefore &&
                (lineIdle() || now >= client.idleDeadline)) {
                client.out += lineIdle() ? client.idleReply : "ERR line still busy";
                client.out += '\n';
                client.waitingIdle = false;
                processLines(client, now);
                flushClient(client);
            }
        }

        std::vector<pollfd> fds;
        fds.push_back({stopPipe[0], POLLIN, 0});
        if (listen_ >= 0) fds.push_back({listen_, POLLIN, 0});
        const size_t firstClient = fds.size();
        for (const Client& client : clients_) {
            fds.push_back({client.fd, short(POLLIN | (client.out.empty() ? 0 : POLLOUT)), 0});
        }
        const size_t masterIndex = fds.size();
        short masterEvents = 0;
        // The master is left out of the poll during a quiet period. POLLIN waits for the paced
        // byte time, and POLLOUT is requested only after a write would block.
        if (master_ >= 0 && now >= masterQuietUntil_) {
            if (now >= nextInputAt_) masterEvents |= POLLIN;
            if (waitingWritable_) masterEvents |= POLLOUT;
        }
        if (masterEvents) fds.push_back({master_, masterEvents, 0});

        const timespec timeout = pollTimeout(now);
        const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
        // EINTR and a timeout both just restart the loop, which re-checks due output and waiting
        // syncs.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (fds[0].revents) break;  // a termination signal
        now = Clock::now();

        if (masterEvents && fds.size() > masterIndex) {
            const short events = fds[masterIndex].revents;
            if (events & POLLOUT) waitingWritable_ = false;
            if (events & POLLIN) {
                readLine(now);
            } else if (events & (POLLHUP | POLLERR)) {
                // A hang-up or error with nothing to read sends the master into a rest of
                // kQuietWhileClosed.
                masterQuietUntil_ = now + kQuietWhileClosed;
            }
        }
        for (size_t i = 0; i < clients_.size(); ++i) {
            if (fds[firstClient + i].revents) serveClient(clients_[i], now);
        }
        // Clients closed while being served are removed only after the loop over fds, so
        // fds[firstClient + i] still matched clients_[i].
        std::erase_if(clients_, [](const Client& client) {
            if (client.fd >= 0) return false;
            return true;
        });
        // fds[1] is the listening socket whenever listen_ >= 0. The new client is added after the
        // erase, so it gets its own slot on the next round.
        if (listen_ >= 0 && (fds[1].revents & POLLIN)) acceptClient();
    }
}

// Sleeps at most 1 s, and less when unblocked output is due, the next paced byte may be read, the
// quiet period ends or a sync is waiting.
timespec PtyServer::pollTimeout(Clock::time_point now) const {
    Clock::time_point wake = now + 1s;
    if (!output_.empty() && !waitingWritable_ && !stoppedByXoff_) {
        wake = std::min(wake, output_.front().due);
    }
    if (master_ >= 0) {
        if (nextInputAt_ > now) wake = std::min(wake, nextInputAt_);
        if (masterQuietUntil_ > now) wake = std::min(wake, masterQuietUntil_);
    }
    for (const Client& client : clients_) {
        if (client.waitingIdle) wake = std::min(wake, now + 5ms);
    }
    // Nanosecond precision: a paced byte lasts about a millisecond at 9600 bit/s,
    // so rounding to whole milliseconds would halve the line speed.
    const auto wait = std::max(std::chrono::nanoseconds(0),
                               std::chrono::ceil<std::chrono::nanoseconds>(wake - now));
    return timespec{time_t(wait.count() / 1'000'000'000), long(wait.count() % 1'000'000'000)};
}

void PtyServer::readLine(Clock::time_point now) {
    const int pace = printer_.faults().paceBaud;
    char buffer[4096];
    // At a paced line speed one byte is taken in per byte time.
    const ssize_t got = ::read(master_, buffer, pace > 0 ? 1 : sizeof buffer);
    if (got > 0) {
        if (pace > 0) {
            // The line clocks bytes back to back: while bytes keep coming, the
            // next one is due a byte time after this one was due (a late
            // wake-up of ours does not slow the line down); after a pause the
            // line starts again from now.
            const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / pace);
            // If this read came within one byte time of its due time, the next byte is due a byte
            // time after that due time; otherwise it is due a byte time after now.
            nextInputAt_ = (now - nextInputAt_ < byteTime ? nextInputAt_ : now) + byteTime;
        }
        takeInput(std::string_view(buffer, size_t(got)), now);
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        // EIO: no client has the device open.
        masterQuietUntil_ = now + kQuietWhileClosed;
    }
}

void PtyServer::takeInput(std::string_view bytes, Clock::time_point now) {
    wire_.received(bytes);
    for (char byte : bytes) {
        // XOFF from the driver holds back the printer's output until XON. The bytes also go to the
        // printer, which ignores them.
        if (byte == kXoff) stoppedByXoff_ = true;
        if (byte == kXon) stoppedByXoff_ = false;
    }
    schedule(printer_.receive(bytes), now);
    afterCommand();
}

void PtyServer::afterCommand() {
    flushPaper();
    if (printer_.takeHangupRequest()) hangUp();
}

void PtyServer::schedule(const std::string& bytes, Clock::time_point now) {
    if (bytes.empty()) return;
    const Faults& faults = printer_.faults();
    // Replies start after replyDelayMs but never before the previous reply has left the line. With
    // no pacing, chunkSize 4 and chunkDelayMs 10, ten bytes leave as three pieces at due, due + 10
    // ms and due + 20 ms, because bytes with the same due time merge into one Pending.
    Clock::time_point due =
        std::max(now + std::chrono::milliseconds(faults.replyDelayMs), lineFreeAt_);
    const auto byteTime = faults.paceBaud > 0
                              ? std::chrono::nanoseconds(10'000'000'000LL / faults.paceBaud)
                              : std::chrono::nanoseconds(0);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (faults.chunkSize > 0 && i > 0 && i % size_t(faults.chunkSize) == 0) {
            due += std::chrono::milliseconds(faults.chunkDelayMs);
        }
        if (!output_.empty() && output_.back().due == due)
            output_.back().bytes += bytes[i];
        else
            output_.push_back({std::string(1, bytes[i]), due});
        due += byteTime;
    }
    lineFreeAt_ = due;
}

// This is a zero-timeout poll: POLLHUP on the master means no process holds the slave open.
bool PtyServer::slaveClosed() const {
    pollfd fd{master_, POLLOUT, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLHUP);
}

void PtyServer::dropOutput() {
    for (const Pending& pending : output_) wire_.dropped(pending.bytes);
    output_.clear();
}

void PtyServer::writeDueOutput(Clock::time_point now) {
    if (master_ < 0) return dropOutput();
    while (!output_.empty() && output_.front().due <= now && !waitingWritable_ && !stoppedByXoff_) {
        // Bytes written while nobody holds the line would greet the next
        // client as stale replies; a real line loses them.
        if (slaveClosed()) return dropOutput();
        Pending& pending = output_.front();
        // A partial write leaves the rest of the piece at the front for the next pass. EAGAIN
        // waits for POLLOUT, and any other failure drops all pending output.
        const ssize_t written = ::write(master_, pending.bytes.data(), pending.bytes.size());
        if (written > 0) {
            wire_.sent(std::string_view(pending.bytes).substr(0, size_t(written)));
            pending.bytes.erase(0, size_t(written));
            if (pending.bytes.empty()) output_.pop_front();
        } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            waitingWritable_ = true;
        } else {
            return dropOutput();
        }
    }
}

// The line is idle when no received bytes wait in the master and nothing is queued to send.
// Without a master it counts as idle.
bool PtyServer::lineIdle() const {
    if (master_ < 0) return true;
    int waiting = 0;
    if (::ioctl(master_, FIONREAD, &waiting) != 0) waiting = 0;
    return waiting == 0 && output_.empty();
}

void PtyServer::acceptClient() {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) clients_.push_back(Client{fd, {}, {}, false, {}, {}, {}});
}

void PtyServer::serveClient(Client& client, Clock::time_point now) {
    char buffer[4096];
    // Reads until the socket would block. End of stream or an error closes the client before any
    // of its buffered lines run.
    while (true) {
        const ssize_t got = ::read(client.fd, buffer, sizeof buffer);
        if (got > 0) {
            client.in.append(buffer, size_t(got));
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            ::close(client.fd);
            client.fd = -1;
            return;
        }
        break;
    }
    processLines(client, now);
    // Checked after complete lines are taken out, so only an unterminated remainder longer than
    // kMaxControlLine ends the client.
    if (client.in.size() > kMaxControlLine) {
        client.out += "ERR line too long\n";
        flushClient(client);
        ::close(client.fd);
        client.fd = -1;
        return;
    }
    flushClient(client);
}

void PtyServer::processLines(Client& client, Clock::time_point now) {
    size_t end;
    // Answers keep the order of the commands: a "sync" holds back the rest.
    while (!client.waitingIdle && !session_.quitRequested &&
           (end = client.in.find('\n')) != std::string::npos) {
        const std::string line = client.in.substr(0, end);
        client.in.erase(0, end + 1);
        const ControlReply reply = executeControl(session_, line);
        afterCommand();
        // A reply marked afterIdle is held until the line is idle, and waitingIdle stops this loop
        // so that later lines wait for it.
        if (reply.afterIdle) {
            client.waitingIdle = true;
            client.idleReply = reply.line;
            client.idleNotBefore = now + kIdleSettle;
            client.idleDeadline = now + kIdleWaitLimit;
        } else {
            client.out += reply.line + "\n";
        }
    }
}

void PtyServer::flushClient(Client& client) {
    while (client.fd >= 0 && !client.out.empty()) {
        const ssize_t written =
            ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
        if (written > 0) {
            client.out.erase(0, size_t(written));
        } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            // Normally the rest stays in out and is sent when poll reports POLLOUT. While
            // quitting, it waits up to 1 s per try so the last replies still go out.
            if (!session_.quitRequested) return;
            pollfd fd{client.fd, POLLOUT, 0};
            if (::poll(&fd, 1, 1000) <= 0) return;
        } else {
            ::close(client.fd);
            client.fd = -1;
        }
    }
}

void PtyServer::flushPaper() {
    // takeNew runs even without a paper file, so new text is marked as taken whether or not it is
    // written.
    const std::string fresh = printer_.paper().takeNew();
    if (!paperFile_) return;
    // After the paper was cleared, the file is emptied before the new text is written, so it
    // starts again with the roll.
    if (session_.paperCleared) {
        session_.paperCleared = false;
        std::fflush(paperFile_);
        [[maybe_unused]] const int truncated = ::ftruncate(::fileno(paperFile_), 0);
        std::rewind(paperFile_);
    }
    if (!fresh.empty()) {
        std::fwrite(fresh.data(), 1, fresh.size(), paperFile_);
        std::fflush(paperFile_);
    }
}

// Queued replies are discarded and the master is closed. With master_ at -1 the loop stops polling
// it, and writeDueOutput drops any later output.
void PtyServer::hangUp() {
    if (master_ < 0) return;
    wire_.note("hang-up: the line is closed");
    dropOutput();
    ::close(master_);
    master_ = -1;
    removeLink();
}

}  // namespace emulator
