#include "manager/remote_link.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "manager/remote_protocol.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace ledgix::remote {
namespace {

// How long one read waits before the thread looks for a stop or for a
// request to write; a reply wakes the read at once, whatever the slice.
constexpr std::chrono::milliseconds kReadSlice{50};

const char* const kStrayReply = "Odpowiedź terminala bez polecenia"_cp1250;

const char* const kRefused = "Połączenie odrzucone"_cp1250;

}  // namespace

RemoteLink::RemoteLink(Options options, KeepWaiting keepWaiting)
    : options_(std::move(options)), keepWaiting_(std::move(keepWaiting)) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) throw platform::TcpError("eventfd failed");
}

RemoteLink::~RemoteLink() {
    stop();
    ::close(wakeFd_);
}

void RemoteLink::wake() {
    uint64_t one = 1;
    ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    (void)ignored;
}

RemoteLink::Idle RemoteLink::watchIdle(bool wait) {
    try {
        for (;;) {
            // A line may already wait in the client's buffer, behind the last reply.
            std::optional<std::string> line =
                client_.readLine(options_.maxReplyLength, std::chrono::milliseconds(0));
            if (line) {
                if (isReply(*line)) return Idle::Stray;
                continue;  // a line without the reply mark answers nothing
            }
            if (!wait) return Idle::Woken;
            pollfd fds[2] = {{client_.fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return Idle::Closed;
            if (fds[1].revents != 0) {
                uint64_t count;
                ssize_t ignored = ::read(wakeFd_, &count, sizeof count);
                (void)ignored;
                return Idle::Woken;
            }
        }
    } catch (const std::exception&) {
        // Closed by the terminal, or an over-long line nobody asked for.
        return client_.isConnected() ? Idle::Stray : Idle::Closed;
    }
}

void RemoteLink::start() {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { run(); });
}

void RemoteLink::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        changed_.notify_all();
    }
    wake();
    // Wakes a connect or read in progress at once.
    client_.interrupt();
}

void RemoteLink::stop() {
    requestStop();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool RemoteLink::ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

bool RemoteLink::failed() const {
    std::lock_guard lock(mutex_);
    return ended_ && failedOnItsOwn_;
}

std::string RemoteLink::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

size_t RemoteLink::repliesOutstanding() const {
    std::lock_guard lock(mutex_);
    return written_.size();
}

void RemoteLink::setStatus(std::string text) {
    std::lock_guard lock(mutex_);
    status_ = std::move(text);
}

bool RemoteLink::connect() {
    try {
        client_.connect(options_.host, options_.port, options_.connectTimeout);
        return true;
    } catch (const std::exception&) {
        client_.close();
        setStatus(kRefused);
        return false;
    }
}

// Under mutex_.
void RemoteLink::failWaitingCall(uint64_t id) {
    if (id != 0 && id == waitingId_) {
        failed_ = true;
        changed_.notify_all();
    }
}

void RemoteLink::endLink(std::string reason) {
    client_.close();
    std::lock_guard lock(mutex_);
    status_ = std::move(reason);
    ended_ = true;
    failedOnItsOwn_ = !stopRequested_;
    unsent_.clear();
    written_.clear();
    failWaitingCall(waitingId_);
    changed_.notify_all();
}

void RemoteLink::run() {
    connect();
    std::unique_lock lock(mutex_);
    while (!stopRequested_) {
        if (!unsent_.empty()) {
            if (written_.empty() && client_.isConnected()) {
                // Before a request goes out, whatever came since the last
                // reply: a stray reply, or the terminal gone (restarted).
                lock.unlock();
                Idle idle = watchIdle(false);
                if (idle == Idle::Stray) {
                    lock.lock();
                    if (stopRequested_) break;
                    lock.unlock();
                    endLink(kStrayReply);
                    return;
                }
                if (idle == Idle::Closed) client_.close();
                lock.lock();
                if (stopRequested_ || unsent_.empty()) continue;
            }
            Request request = std::move(unsent_.front());
            unsent_.pop_front();
            lock.unlock();
            if (!client_.isConnected() && !connect()) {
                lock.lock();
                failWaitingCall(request.id);
                continue;
            }
            setStatus("Wysyłanie: "_cp1250 + request.line);
            try {
                client_.writeLine(request.line + "\r");
            } catch (const std::exception& e) {
                lock.lock();
                if (stopRequested_) break;
                lock.unlock();
                endLink(e.what());
                return;
            }
            lock.lock();
            written_.push_back(request.id);
            lastWrittenId_ = request.id;
            continue;
        }
        if (!written_.empty()) {
            lock.unlock();
            std::optional<std::string> line;
            try {
                line = client_.readLine(options_.maxReplyLength, kReadSlice);
            } catch (const std::exception& e) {
                lock.lock();
                if (stopRequested_) break;
                lock.unlock();
                // The terminal closed the connection, or sent a line too long.
                endLink(e.what());
                return;
            }
            lock.lock();
            if (!line) continue;
            status_ = "Odbieranie: " + *line;
            // A line without the reply mark answers nothing; the caller goes
            // on waiting for a proper reply.
            if (!isReply(*line)) continue;
            uint64_t id = written_.front();
            written_.pop_front();
            if (id == waitingId_) {
                reply_ = std::move(*line);
                changed_.notify_all();
            }
            continue;
        }
        if (!client_.isConnected()) {
            changed_.wait(lock, [&] { return stopRequested_ || !unsent_.empty(); });
            continue;
        }
        if (stopRequested_ || !unsent_.empty()) continue;
        lock.unlock();
        Idle idle = watchIdle(true);
        if (idle == Idle::Stray) {
            lock.lock();
            if (stopRequested_) break;  // the stop's interrupt, not the terminal
            lock.unlock();
            endLink(kStrayReply);
            return;
        }
        // Closed with nothing outstanding: connect again at the next request.
        if (idle == Idle::Closed) client_.close();
        lock.lock();
    }
    lock.unlock();
    client_.close();
    lock.lock();
    ended_ = true;
    unsent_.clear();
    written_.clear();
    failWaitingCall(waitingId_);
    changed_.notify_all();
}

std::optional<std::string> RemoteLink::call(const std::string& requestLine, bool* written) {
    if (written != nullptr) *written = false;
    // A call made from inside the prompt (its dialog runs an event loop) would
    // wait for the lock its own thread holds: it gets no reply instead.
    if (caller_.load() == std::this_thread::get_id()) return std::nullopt;
    std::lock_guard callLock(callMutex_);
    struct Caller {
        std::atomic<std::thread::id>& id;
        ~Caller() { id = std::thread::id(); }
    } caller{caller_};
    caller_ = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    if (!started_ || ended_ || stopRequested_) return std::nullopt;
    uint64_t id = nextId_++;
    unsent_.push_back(Request{id, requestLine});
    waitingId_ = id;
    reply_.reset();
    failed_ = false;
    changed_.notify_all();
    wake();
    auto answered = [&] { return reply_.has_value() || failed_ || ended_; };
    while (!changed_.wait_for(lock, options_.promptInterval, answered)) {
        lock.unlock();
        bool keep = keepWaiting_ && keepWaiting_();
        lock.lock();
        if (answered() || !keep) break;
    }
    std::optional<std::string> result = std::move(reply_);
    reply_.reset();
    if (written != nullptr) *written = id <= lastWrittenId_;
    if (!result) {
        // Given up before it was written: it is never written.
        unsent_.erase(std::remove_if(unsent_.begin(), unsent_.end(),
                                     [&](const Request& r) { return r.id == id; }),
                      unsent_.end());
    }
    waitingId_ = 0;
    failed_ = false;
    return result;
}

}  // namespace ledgix::remote
