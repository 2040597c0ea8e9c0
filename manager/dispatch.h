// The common dispatch of the exports: the export lock, the guard that lets no
// exception out, and the forwarding of an export to the entry point of the
// same name (with a leading underscore) in the driver or, in remote mode, on
// the terminal.
#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "manager/entry_table.h"
#include "manager/error_tables.h"
#include "platform/counted_text.h"
#include "platform/trace.h"

namespace ledgix {

// Held by every export: calls from several host threads run one at a time.
std::recursive_mutex& exportMutex();

// Runs an export's body under the export lock; no exception leaves it. False
// when the body threw (the trace shows what).
template <typename Body>
bool runGuarded(const char* exportName, Body&& body) noexcept {
    try {
        std::lock_guard lock(exportMutex());
        body();
        return true;
    } catch (const std::exception& e) {
        if (platform::trace::enabled()) platform::trace::exception(exportName, e.what());
    } catch (...) {
        if (platform::trace::enabled()) platform::trace::exception(exportName, "?");
    }
    return false;
}

// An export's body run guarded: its result, or onException when it threw.
// The trace shows the call and its result.
template <typename Body, typename Result, typename... Args>
Result guardedOr(Result onException, const char* exportName, Body&& body,
                 const Args&... args) noexcept {
    Result result = onException;
    runGuarded(exportName, [&] { result = body(); });
    if (platform::trace::enabled()) platform::trace::returned(exportName, result, args...);
    return result;
}
template <typename Body, typename... Args>
int32_t guarded(const char* exportName, Body&& body, const Args&... args) noexcept {
    return guardedOr(int32_t{kCommandFailed}, exportName, std::forward<Body>(body), args...);
}

// A host may pass NULL for a variable it does not want filled: the callee
// then writes into a variable of the manager's own instead. Other arguments
// pass as they are.
template <typename T>
class OrSpare {
  public:
    explicit OrSpare(T value) : value_(value) {}
    T get() const { return value_; }

  private:
    T value_;
};
template <typename T>
requires(!std::is_same_v<T, DfDokument>) class OrSpare<T*> {
  public:
    explicit OrSpare(T* variable) : variable_(variable ? variable : &spare_) {}
    OrSpare(const OrSpare&) = delete;
    OrSpare& operator=(const OrSpare&) = delete;
    ~OrSpare() {
        if constexpr (std::is_same_v<T, DfText>) platform::text::release(spare_);
    }
    T* get() { return variable_; }

  private:
    T spare_{};
    T* variable_;
};

// The backend a forwarded export reaches: the terminal's in remote mode, else
// the loaded driver's.
const Backend& forwardingBackend();

// Calls the entry point of the backend that `backend` gives, with the
// export's arguments, which must have the entry point's exact types.
template <typename... Parameters, typename... Args>
int32_t forwardTo(const Backend& (*backend)(), const char* exportName,
                  int32_t (*Backend::*entry)(Parameters...), Args... args) {
    static_assert((std::is_same_v<Parameters, Args> && ...),
                  "an export passes its arguments to the entry point unchanged");
    return guarded(
        exportName, [&] { return (backend().*entry)(OrSpare<Args>(args).get()...); }, args...);
}

// A forwarded export.
template <typename Entry, typename... Args>
int32_t forward(const char* exportName, Entry Backend::*entry, Args... args) {
    return forwardTo(&forwardingBackend, exportName, entry, args...);
}
// An export never sent to a terminal.
template <typename Entry, typename... Args>
int32_t forwardLocally(const char* exportName, Entry Backend::*entry, Args... args) {
    return forwardTo(&localBackend, exportName, entry, args...);
}

}  // namespace ledgix
