/*
 * Maps Windows-style "COMn" names to device paths and runs one open device per SerialPort object.
 * open() resolves the name, opens and locks the device, applies fixed line settings and creates a
 * wake pipe, then calls the after-open handler and starts a receive thread. That thread shares a
 * ReceiveState with the object, polls the device and the pipe, and passes each chunk to the
 * receive handler until close() wakes it or the device goes away; write() and close() serialize on
 * writeMutex_.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/port_mapping.h"
#include "platform/trace.h"

namespace platform {

// Owned jointly by the port and its receive thread, so a thread detached by a close from its own
// handler keeps valid flags and a valid name after the port dropped its share.
struct SerialPort::ReceiveState {
    std::string portName;
    int fd = -1;
    int wakeRead = -1;
    ReceiveHandler handler;
    std::atomic<bool> stop{false};
    std::atomic<bool> connected{true};
    // Held by open() until the thread object is stored, so that a handler
    // that closes the port finds it complete.
    std::mutex startGate;
};

namespace {

constexpr int kMaxPortNumber = 255;

std::string systemText(int error) {
    return std::system_category().message(error);
}

// 1..255 for a valid "COMn", else 0.
int portNumber(const std::string& name) {
    // Accepts "COM1" to "COM255" in any letter case: "com12" gives 12, while "COM0", "COM07" and
    // "COM256" give 0; the length limit keeps the number from overflowing.
    if (name.size() < 4 || name.size() > 6) return 0;
    for (int i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
    }
    if (name[3] == '0') return 0;
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number <= kMaxPortNumber ? number : 0;
}

SerialPortError::Reason openFailureReason(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return SerialPortError::Reason::NotFound;
        case EBUSY:
            return SerialPortError::Reason::InUse;
        case EACCES:
        case EPERM:
        case EROFS:
            return SerialPortError::Reason::AccessDenied;
        default:
            return SerialPortError::Reason::Other;
    }
}

// Raw 8N1 at 9600 bit/s with XON/XOFF both ways and no hardware handshake.
void applyLineSettings(termios& tio) {
    // CLOCAL makes the line ignore modem-status lines, so neither open nor reads wait for carrier
    // detect; IXON and IXOFF let the peer and the driver pause each other.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXANY | IMAXBEL | IUTF8 | INPCK);
    tio.c_iflag |= IXON | IXOFF;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
}

void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::string serialDevicePath(const std::string& portName) {
    const int number = portNumber(portName);
    if (number == 0) return {};
    // "COM3" with no LEDGIX_COM3, no mapping line and no /dev/ledgix/COM3 falls through to
    // /dev/ttyS2.
    const std::string variable = "LEDGIX_COM" + std::to_string(number);
    const char* override = std::getenv(variable.c_str());
    if (override != nullptr && *override != '\0') return override;
    std::string mapped = mappedSerialDevice(number);
    if (!mapped.empty()) return mapped;
    std::string named = stableNamedDevice(number);
    if (!named.empty()) return named;
    return "/dev/ttyS" + std::to_string(number - 1);
}

std::vector<std::string> listSerialPorts() {
    std::vector<std::string> ports;
    for (int number = 1; number <= kMaxPortNumber; ++number) {
        const std::string name = "COM" + std::to_string(number);
        struct stat info {};
        // stat follows symbolic links, so a mapped or stable name that links to a character device
        // counts; all 255 names are resolved and examined on each call.
        if (::stat(serialDevicePath(name).c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
            ports.push_back(name);
        }
    }
    return ports;
}

SerialPort::~SerialPort() {
    try {
        close();
    } catch (...) {
        // A failing after-close handler must not escape a destructor.
    }
}

void SerialPort::fail(SerialPortError::Reason reason, const std::string& what, int error) const {
    std::string message = "Serial port " + portName_;
    if (!device_.empty()) message += " (" + device_ + ")";
    message += ": " + what;
    if (error != 0) message += ": " + systemText(error);
    throw SerialPortError(reason, message);
}

void SerialPort::open() {
    if (fd_ >= 0) return;
    // Set before any check so every failure message below names the device.
    device_ = serialDevicePath(portName_);
    if (device_.empty()) {
        fail(SerialPortError::Reason::BadName,
             "not a serial port name (expected COM1, COM2, ... COM255)", 0);
    }

    // Undoes a half-done open: the fd, the pipe and the device name.
    int fd = -1;
    // Until disarmed, a throw from any fail() below runs this destructor, which closes what was
    // acquired so far; once disarmed, fd_ and wakePipe_ own the descriptors and releaseHandles
    // undoes them.
    struct OpenGuard {
        SerialPort& port;
        int& fd;
        bool armed = true;
        ~OpenGuard() {
            if (!armed) return;
            closeQuietly(fd);
            closeQuietly(port.wakePipe_[0]);
            closeQuietly(port.wakePipe_[1]);
            port.device_.clear();
        }
    } guard{*this, fd};

    // O_NONBLOCK keeps the open from waiting on modem lines and makes reads and writes return
    // EAGAIN instead of blocking, so all waiting goes through poll.
    fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        fail(openFailureReason(error),
             error == EBUSY ? "in use by another program" : "cannot open the device", error);
    }

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        fail(SerialPortError::Reason::Other, "cannot examine the device", errno);
    if (!S_ISCHR(info.st_mode))
        fail(SerialPortError::Reason::NotSerial, "not a serial port (not a character device)", 0);
    termios tio{};
    if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
        fail(SerialPortError::Reason::NotSerial, "not a serial port", errno);
    }

    // Exclusive access: the lock keeps out other processes (root included),
    // TIOCEXCL keeps ordinary users from opening the device at all.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Only EWOULDBLOCK, a lock held elsewhere, refuses the open; any other flock failure lets
        // it continue.
        fail(SerialPortError::Reason::InUse, "in use by another program", EBUSY);
    }
    ::ioctl(fd, TIOCEXCL);

    applyLineSettings(tio);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        fail(SerialPortError::Reason::Other, "cannot set the line parameters", error);
    }
    // A pseudo-terminal has no modem lines; its refusal is not an error.
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &modemLines);

    // The read end is polled by the receive thread beside the device; close() writes one byte to
    // the write end to wake it.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        fail(SerialPortError::Reason::Other, "cannot create the receive thread's wake pipe", error);
    }

    auto state = std::make_shared<ReceiveState>();
    state->portName = portName_;
    state->fd = fd;
    state->wakeRead = wakePipe_[0];
    state->handler = onReceive_;
    guard.armed = false;
    fd_ = fd;
    state_ = state;

    // A failing after-open handler leaves the port closed, as if the open
    // had failed; the after-close handler is not called then.
    try {
        // Runs before the receive thread exists, so no bytes reach the receive handler until the
        // after-open handler has returned.
        if (onAfterOpen_) onAfterOpen_();
    } catch (...) {
        releaseHandles();
        throw;
    }
    try {
        // The gate stays locked until receiver_ holds the new thread; receiveLoop waits on it
        // first, so a receive handler that calls close() finds receiver_ joinable with its own id.
        std::lock_guard gate(state->startGate);
        receiver_ = std::thread(&SerialPort::receiveLoop, state);
    } catch (const std::system_error& error) {
        releaseHandles();
        throw SerialPortError(
            SerialPortError::Reason::Other,
            "Serial port " + portName_ + ": cannot start the receive thread: " + error.what());
    }
}

void SerialPort::releaseHandles() {
    // Exclusive mode is cleared before the close, and connected is cleared so a receive thread
    // left running after a detach sees the port as gone.
    if (fd_ >= 0) ::ioctl(fd_, TIOCNXCL);
    closeQuietly(fd_);
    closeQuietly(wakePipe_[0]);
    closeQuietly(wakePipe_[1]);
    if (state_) state_->connected = false;
    state_.reset();
    device_.clear();
}

void SerialPort::close() {
    if (fd_ < 0) return;
    state_->stop = true;
    state_->connected = false;
    if (receiver_.joinable()) {
        if (receiver_.get_id() == std::this_thread::get_id()) {
            // Called from the receive handler: the thread cannot join itself.
            // It holds its own share of the state and ends when the handler
            // returns, without touching the descriptors closed below.
            receiver_.detach();
        } else {
            // One byte on the wake pipe makes the thread's indefinite poll return, and the loop
            // then returns at once.
            const char wake = 1;
            [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &wake, 1);
            receiver_.join();
        }
    }
    {
        // Taking writeMutex_ lets a write in progress on another thread finish before the
        // descriptors close; a later write sees fd_ below 0 and fails with NotOpen.
        std::lock_guard lock(writeMutex_);
        releaseHandles();
    }
    if (onAfterClose_) onAfterClose_();
}

bool SerialPort::isConnected() const {
    if (!state_ || !state_->connected.load()) return false;
    // The receive thread notices a hang-up in its own time; the device is
    // asked at once, so a caller never writes to a device known to be gone.
    pollfd device{fd_, 0, 0};
    // Polling with no requested events still reports POLLHUP, POLLERR and POLLNVAL, and a zero
    // timeout makes the check immediate.
    return !(::poll(&device, 1, 0) == 1 && (device.revents & (POLLHUP | POLLERR | POLLNVAL)));
}

void SerialPort::write(std::string_view bytes) {
    // Serializes concurrent writers and keeps close() from closing the descriptor mid-write.
    std::lock_guard lock(writeMutex_);
    if (fd_ < 0) fail(SerialPortError::Reason::NotOpen, "the port is not open", 0);
    if (!state_->connected) {
        fail(SerialPortError::Reason::Disconnected, "the device is no longer connected", 0);
    }
    if (trace::enabled()) trace::bytes("write", portName_, bytes);
    const auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        const int error = written < 0 ? errno : EIO;
        if (error == EINTR) continue;
        if (error != EAGAIN) {
            if (error == EIO || error == ENXIO || error == ENODEV) {
                fail(SerialPortError::Reason::Disconnected, "write failed", error);
            }
            fail(SerialPortError::Reason::Other, "write failed", error);
        }
        // Rounding up keeps a sub-millisecond remainder from counting as zero: with a 30000 ms
        // time-out and 29999.4 ms elapsed, 1 ms is still waited.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            fail(SerialPortError::Reason::TimedOut,
                 "write timed out after " + std::to_string(writeTimeout_.count()) + " ms (" +
                     std::to_string(done) + " of " + std::to_string(bytes.size()) +
                     " bytes written)",
                 0);
        }
        pollfd ready{fd_, POLLOUT, 0};
        const int polled =
            ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        if (polled < 0 && errno != EINTR)
            fail(SerialPortError::Reason::Other, "write failed", errno);
        if (polled > 0 && !(ready.revents & POLLOUT) &&
            (ready.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            fail(SerialPortError::Reason::Disconnected, "write failed", EIO);
        }
    }
}

void SerialPort::purge(bool input, bool output) {
    if (fd_ < 0 || (!input && !output)) return;
    // Best effort: discarding what a vanished device still holds cannot fail
    // in any way that matters to the caller.
    ::tcflush(fd_, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
}

void SerialPort::receiveLoop(std::shared_ptr<ReceiveState> state) {
    { std::lock_guard gate(state->startGate); }
    std::array<char, 4096> buffer;
    while (!state->stop) {
        // Rebuilt every pass because poll overwrites revents; a timeout of -1 waits until the
        // device or the wake pipe has something.
        pollfd watched[2] = {{state->fd, POLLIN, 0}, {state->wakeRead, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (state->stop || watched[1].revents != 0) return;
        const short events = watched[0].revents;
        if (events & POLLNVAL) break;
        if (!(events & (POLLIN | POLLHUP | POLLERR))) continue;

        const ssize_t got = ::read(state->fd, buffer.data(), buffer.size());
        if (got > 0) {
            if (trace::enabled())
                trace::bytes("read", state->portName,
                             std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            if (!state->handler) continue;
            // A throwing handler is reported on stderr and the loop goes on, so one bad chunk does
            // not stop reception.
            try {
                state->handler(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "serial port %s: receive handler failed: %s\n",
                             state->portName.c_str(), error.what());
            } catch (...) {
                std::fprintf(stderr, "serial port %s: receive handler failed\n",
                             state->portName.c_str());
            }
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // No data although the device reported hang-up or an error: gone.
        if (got < 0 && errno == EAGAIN && !(events & (POLLHUP | POLLERR))) continue;
        // End of file, EIO after a hang-up, or any other read error: the
        // device has gone away.
        break;
    }
    // Reached on device loss or a poll failure, after which isConnected() and write() report the
    // port as disconnected.
    state->connected = false;
}

}  // namespace platform
