// A manual-reset event: once set it stays set and wakes every waiter until reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class ManualResetEvent {
public:
    void set();
    void reset();
    bool isSet() const;
    // True when the event is (or becomes) set within the time-out.
    bool waitFor(std::chrono::milliseconds timeout) const;
    void wait() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

}  // namespace platform
