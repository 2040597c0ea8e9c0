/*
 * Opens the file named by LEDGIX_TRACE once and publishes on or off in the atomic state that
 * enabled() reads. line() puts the local time with microseconds and the kernel thread id in front
 * of each text and appends it with one write. bytes and exception format their inputs and pass
 * them to line(). Every exported function here is noexcept and catches everything, so tracing
 * never throws into its caller.
 */
#include "platform/trace.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/counted_text.h"

namespace platform::trace {
namespace detail {

std::atomic<int> state{kUnknown};

namespace {
int traceFile = -1;
}

// call_once makes concurrent first callers open the file only once. An unset or empty variable, or
// a failed open, gives kOff.
int start() noexcept {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* path = std::getenv("LEDGIX_TRACE");
        if (path != nullptr && *path != '\0')
            traceFile = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        state.store(traceFile >= 0 ? kOn : kOff, std::memory_order_relaxed);
    });
    return state.load(std::memory_order_relaxed);
}

}  // namespace detail

void line(std::string_view text) noexcept {
    if (!enabled()) return;
    try {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t seconds = system_clock::to_time_t(now);
        // Only the microseconds within the current second, printed after the seconds field.
        const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
        std::tm local{};
        // localtime_r fills the caller's struct, so concurrent tracing threads do not share one
        // result.
        localtime_r(&seconds, &local);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%06lld [%ld] ",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, static_cast<long long>(micros),
                      static_cast<long>(::syscall(SYS_gettid)));
        std::string out = stamp;
        out.append(text);
        out += '\n';
        // One write per line: lines of several threads and libraries do not
        // interleave within a line (the file is opened for appending).
        [[maybe_unused]] ssize_t ignored = ::write(detail::traceFile, out.data(), out.size());
    } catch (...) {
    }
}

// Does not test enabled() itself; line() drops the text when tracing is off. The reserve counts
// three characters per byte (a space and two digits), plus the separator, the colon and spare
// room.
void bytes(std::string_view direction, std::string_view port, std::string_view data) noexcept {
    try {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        text.reserve(direction.size() + port.size() + 3 * data.size() + 4);
        text.append(direction).append(" ").append(port).append(":");
        for (unsigned char c : data) {
            text += ' ';
            // The high nibble comes first: byte 0x3C gives " 3C".
            text += digits[c >> 4];
            text += digits[c & 0x0F];
        }
        line(text);
    } catch (...) {
    }
}

void exception(std::string_view where, std::string_view what) noexcept {
    try {
        line("exception in " + std::string(where) + ": " + std::string(what));
    } catch (...) {
    }
}

std::string kind(int32_t value) {
    return "int " + std::to_string(value);
}
std::string kind(double value) {
    char buffer[40];
    // %.15g prints up to fifteen significant digits, so 12.5 appears as "real 12.5".
    std::snprintf(buffer, sizeof buffer, "real %.15g", value);
    return buffer;
}
std::string kind(DfText value) {
    return "text of " + std::to_string(text::view(value).size()) + " bytes";
}
}  // namespace platform::trace
