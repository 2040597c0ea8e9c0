/*
 * Runs the printer emulator as a child process and drives it from the test. start makes a private
 * temporary directory, forks and executes the emulator with the chosen options, reads its first
 * output line "DEVICE <path>" and connects to the Unix control socket in that directory. command
 * sends one text line and reads one answer line under a mutex; "OK" answers become results and any
 * other answer an EmulatorError, while received, sent and paper decode hex answers into bytes.
 * exportAsPort sets LEDGIX_COMn to the device and remembers the old value for the destructor, and
 * stop ends the child with SIGTERM, then SIGKILL.
 */
#include "tests/support/emulator_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ledgix_test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous: a sanitizer build on a busy machine starts slowly.
constexpr auto kStartLimit = 30s;
// kAnswerLimit bounds each control answer; kStopLimit is the grace period after SIGTERM before
// SIGKILL.
constexpr auto kAnswerLimit = 15s;
constexpr auto kStopLimit = 5s;

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string emulatorProgram() {
    if (const char* path = std::getenv("LEDGIX_EMULATOR")) return path;
    return std::string(LEDGIX_BIN_DIR) + "/ledgix-emulator";
}

// An empty TMPDIR, or one of 60 characters or more, falls back to /tmp, so the directory plus
// "/control.sock" stays within sun_path.
std::string temporaryBase() {
    // A Unix socket path must stay short.
    const char* base = std::getenv("TMPDIR");
    if (base && *base && std::strlen(base) < 60) return base;
    return "/tmp";
}

// Rounds up, so a deadline 0.4 ms away gives 1 ms instead of 0, which would make poll return at
// once; a passed deadline gives 0.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

}  // namespace

// The check byte starts at 0xFF and is XORed with every payload byte, then written as two
// uppercase hex digits between ESC P + payload and ESC backslash. For payload "A" (0x41): 0xFF ^
// 0x41 = 0xBE, so the frame ends "BE" ESC backslash.
std::string checkedFrame(std::string_view payload) {
    unsigned char sum = 0xFF;
    for (unsigned char byte : payload) sum ^= byte;
    static const char digits[] = "0123456789ABCDEF";
    std::string frame = "\x1bP";
    frame += payload;
    frame += digits[sum >> 4];
    frame += digits[sum & 0x0F];
    frame += "\x1b\\";
    return frame;
}

// Each pair of hex digits, in either case, gives one byte ("4142" gives "AB"); an odd length or a
// non-hex character throws EmulatorError.
std::string bytesFromHex(std::string_view hex) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw EmulatorError("not a hex digit in the emulator's answer");
    };
    if (hex.size() % 2 != 0) throw EmulatorError("odd hex length in the emulator's answer");
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(char(digit(hex[i]) * 16 + digit(hex[i + 1])));
    }
    return bytes;
}

// A throwing constructor never runs the destructor, so a failed start cleans up here: stop closes
// the socket and kills any child, the directory is removed, and the error is rethrown.
Emulator::Emulator(EmulatorOptions options) {
    try {
        start(options);
    } catch (...) {
        stop();
        if (!directory_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(directory_, ignored);
        }
        throw;
    }
}

Emulator::~Emulator() {
    stop();
    // Restored in reverse, so when one variable was exported twice, the value it had before the
    // first export is the one set last.
    for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    // Setting LEDGIX_KEEP_EMULATOR_FILES keeps the directory, with its paper and wire log, for
    // inspection.
    if (!directory_.empty() && !std::getenv("LEDGIX_KEEP_EMULATOR_FILES")) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

void Emulator::start(const EmulatorOptions& options) {
    std::string pattern = temporaryBase() + "/ledgix-emu-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw EmulatorError(systemError("mkdtemp"));
    directory_ = pattern;

    std::vector<std::string> args = {
        emulatorProgram(),           "--model", options.model, "--paper", paperPath(), "--control",
        directory_ + "/control.sock"};
    if (options.wireLog) args.insert(args.end(), {"--wire-log", directory_ + "/wire.log"});
    for (const std::string& fault : options.faults) args.insert(args.end(), {"--fault", fault});
    if (options.paceBaud > 0)
        args.insert(args.end(), {"--pace-baud", std::to_string(options.paceBaud)});
    if (!options.clock.empty()) args.insert(args.end(), {"--clock", options.clock});
    if (!options.unique.empty()) args.insert(args.end(), {"--unique", options.unique});
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    // argv points into args, so args must outlive the execv below.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int output[2];
    // Both ends are close-on-exec; the dup2 copy on stdout drops that flag, so the child keeps
    // only stdout open across exec.
    if (::pipe2(output, O_CLOEXEC) != 0) throw EmulatorError(systemError("pipe"));
    // The parent's pid is taken before the fork so the child can notice that its parent died
    // before prctl took effect.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(output[0]);
        ::close(output[1]);
        throw EmulatorError(systemError("fork"));
    }
    if (pid_ == 0) {
        // The child dies with the test, even when the test crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent already exited, the child has been reparented and the death signal would
        // never arrive, so it exits at once.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(output[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);

    // The first line of its output names the device.
    std::string line;
    const auto deadline = Clock::now() + kStartLimit;
    // Reads until a newline arrives, the start limit passes, or the pipe ends; bytes after the
    // first line are dropped with the pipe.
    while (line.find('\n') == std::string::npos) {
        pollfd fd{output[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // Zero is the deadline passing, a negative value a failed poll; both leave an incomplete
        // line, which throws below.
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, size_t(got));
    }
    ::close(output[0]);
    const size_t end = line.find('\n');
    if (end == std::string::npos || line.rfind("DEVICE ", 0) != 0) {
        throw EmulatorError("the emulator " + args[0] + " did not start (no DEVICE line)");
    }
    // 7 is the length of "DEVICE ", so the rest of the line up to the newline is the device path.
    device_ = line.substr(7, end - 7);
    connectControl();
}

void Emulator::connectControl() {
    const std::string path = directory_ + "/control.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sockaddr_un is zeroed and at most size - 1 bytes are copied, so sun_path always stays
    // zero-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    control_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (control_ < 0) throw EmulatorError(systemError("socket"));
    if (::connect(control_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw EmulatorError(systemError("connect " + path));
    }
}

// The earlier value, or its absence as nullopt, is saved before it is overwritten so the
// destructor can restore it.
void Emulator::exportAsPort(int port) {
    const std::string name = "LEDGIX_COM" + std::to_string(port);
    const char* previous = std::getenv(name.c_str());
    savedEnvironment_.emplace_back(name,
                                   previous ? std::optional<std::string>(previous) : std::nullopt);
    ::setenv(name.c_str(), device_.c_str(), 1);
}

// pending_ keeps bytes read past the newline for the next call; throws when no whole line arrives
// in time or the channel closes.
std::string Emulator::readLine(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
        pollfd fd{control_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) throw EmulatorError("the emulator did not answer in time");
        char buffer[65536];
        const ssize_t got = ::read(control_, buffer, sizeof buffer);
        if (got <= 0) throw EmulatorError("the emulator closed its control channel");
        pending_.append(buffer, size_t(got));
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

// The mutex keeps each send paired with its own answer line when several threads use the emulator.
// MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE that would end the test process.
std::string Emulator::rawCommand(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (control_ < 0) throw EmulatorError("the emulator is stopped");
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written =
            ::send(control_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw EmulatorError(systemError("control channel"));
        done += size_t(written);
    }
    return readLine(kAnswerLimit);
}

// "OK" yields an empty string and "OK text" yields "text"; any other answer is thrown with the
// command that caused it.
std::string Emulator::command(const std::string& line) {
    const std::string answer = rawCommand(line);
    if (answer == "OK") return "";
    if (answer.rfind("OK ", 0) == 0) return answer.substr(3);
    throw EmulatorError("emulator command \"" + line + "\": " + answer);
}

std::string Emulator::received() {
    return bytesFromHex(command("rx"));
}
std::string Emulator::sent() {
    return bytesFromHex(command("tx"));
}
std::string Emulator::paper() {
    return bytesFromHex(command("paper"));
}

std::string Emulator::paperFile() const {
    std::ifstream file(paperPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The condition is checked before the deadline, so it runs at least once even with a zero limit;
// after that it is polled every 5 ms.
bool Emulator::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
}

bool Emulator::waitForPaper(std::string_view text, std::chrono::milliseconds limit) {
    return waitFor([&] { return paper().find(text) != std::string::npos; }, limit);
}

bool Emulator::waitForReceived(std::string_view bytes, std::chrono::milliseconds limit) {
    return waitFor([&] { return received().find(bytes) != std::string::npos; }, limit);
}

// With block false, waitpid gives 0 while the child runs, so the result is false. Any other
// outcome, including an error such as no such child, clears pid_; the exit status is kept only
// when the child itself was reaped.
bool Emulator::reap(bool block) {
    if (pid_ <= 0) return true;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) return false;
        if (done == pid_) status_ = status;
        pid_ = -1;  // reaped, or no longer ours to wait for
        return true;
    }
}

bool Emulator::running() {
    return pid_ > 0 && !reap(false);
}

bool Emulator::waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!reap(false)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The control socket is closed first, so later commands throw "the emulator is stopped" instead of
// writing to a dead channel.
void Emulator::stop() {
    if (control_ >= 0) {
        ::close(control_);
        control_ = -1;
    }
    // A pid of zero or less means no child was started or it was already reaped, so there is
    // nothing to signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (waitForExit(std::chrono::duration_cast<std::chrono::milliseconds>(kStopLimit))) return;
    ::kill(pid_, SIGKILL);
    reap(true);
}

}  // namespace ledgix_test
