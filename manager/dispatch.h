// The common dispatch of the exports: the entry point of the same name with a
// leading underscore, looked up in the loaded driver at every call.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "manager/error_tables.h"
#include "manager/service_binding.h"
#include "platform/counted_text.h"

namespace ledgix {

// Held by every export: calls from several host threads run one at a time.
std::recursive_mutex& exportMutex();

// Calls the driver's entry point; 200 when no driver is loaded or it lacks
// the name. An entry point without a result gives 0.
template <typename Fn, typename... Args>
int32_t callEntry(const char* entryName, Args... args) {
    auto fn = reinterpret_cast<Fn>(serviceBinding().lookup(entryName));
    if (fn == nullptr) return kNoDriver;
    if constexpr (std::is_void_v<std::invoke_result_t<Fn, Args...>>) {
        fn(args...);
        return 0;
    } else {
        return fn(args...);
    }
}

// Runs an export's body under the export lock; no exception leaves it.
template <typename Body>
auto guarded(Body&& body, decltype(body()) onException) noexcept -> decltype(body()) {
    try {
        std::lock_guard lock(exportMutex());
        return body();
    } catch (...) {
        return onException;
    }
}
template <typename Body>
int32_t guarded(Body&& body) noexcept {
    return guarded(std::forward<Body>(body), int32_t{kCommandFailed});
}

// A host may pass NULL for a variable it does not want filled: the driver
// then writes into a variable of the manager's own instead.
template <typename T>
class VariableOrSpare {
  public:
    explicit VariableOrSpare(T* variable) : variable_(variable ? variable : &spare_) {}
    VariableOrSpare(const VariableOrSpare&) = delete;
    VariableOrSpare& operator=(const VariableOrSpare&) = delete;
    T* get() { return variable_; }

  private:
    T spare_{};
    T* variable_;
};

class TextVariableOrSpare {
  public:
    explicit TextVariableOrSpare(DfText* variable) : variable_(variable ? variable : &spare_) {}
    TextVariableOrSpare(const TextVariableOrSpare&) = delete;
    TextVariableOrSpare& operator=(const TextVariableOrSpare&) = delete;
    ~TextVariableOrSpare() { platform::text::release(spare_); }
    DfText* get() { return variable_; }

  private:
    DfText spare_ = nullptr;
    DfText* variable_;
};

}  // namespace ledgix
