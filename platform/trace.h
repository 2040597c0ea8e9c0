// A developer's trace, switched on by LEDGIX_TRACE=<file>: every byte written
// to and read from a serial port (in hex), every call of an export or a
// driver entry point with its arguments' kinds and its result, and every
// exception caught at the library boundary, one line each with the time and
// the thread. Each library of the process appends to the same file.
//
// Off (the default) it costs one relaxed atomic load per call site: callers
// test enabled() before building anything.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "contract/df_types.h"

namespace platform::trace {

namespace detail {
enum State : int { kUnknown = 0, kOff = 1, kOn = 2 };
extern std::atomic<int> state;
int start() noexcept;  // reads LEDGIX_TRACE once
}  // namespace detail

inline bool enabled() noexcept {
    int state = detail::state.load(std::memory_order_relaxed);
    if (state == detail::kUnknown) state = detail::start();
    return state == detail::kOn;
}

// Appends one line (the time and thread are put in front). Never throws.
void line(std::string_view text) noexcept;

// "write COM1: 1B 50 ..." / "read COM1: ...".
void bytes(std::string_view direction, std::string_view port, std::string_view data) noexcept;
void exception(std::string_view where, std::string_view what) noexcept;

// The kind of one argument as a trace shows it.
std::string kind(int32_t value);
std::string kind(double value);
std::string kind(DfText value);
// A pointer argument: what it points to, and whether it is NULL.
template <typename T>
std::string kind(const T* pointer) {
    const char* name = "pointer";
    if constexpr (std::is_same_v<T, DfText>) name = "text variable";
    if constexpr (std::is_same_v<T, int32_t>) name = "int variable";
    if constexpr (std::is_same_v<T, double>) name = "real variable";
    if constexpr (std::is_same_v<T, DfDokument>) name = "document";
    if constexpr (std::is_same_v<T, TDailyTotals>) name = "daily-totals record";
    if constexpr (std::is_same_v<T, char>) name = "string";
    return pointer != nullptr ? std::string(name) : std::string(name) + " NULL";
}

// "name(kind, kind, ...)".
template <typename... Args>
std::string call(std::string_view name, const Args&... args) {
    std::string text(name);
    text += '(';
    [[maybe_unused]] const char* separator = "";
    ((text += separator, text += kind(args), separator = ", "), ...);
    text += ')';
    return text;
}

// "name(kinds) = result"; no result for an entry point without one.
template <typename... Args>
void returned(std::string_view name, std::optional<long long> result,
              const Args&... args) noexcept {
    try {
        std::string text = call(name, args...);
        if (result) text += " = " + std::to_string(*result);
        line(text);
    } catch (...) {
    }
}

}  // namespace platform::trace
