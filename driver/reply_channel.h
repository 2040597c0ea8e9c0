// The receive path of one port: bytes arrive on the port's thread, are put
// together into one reply and handed whole to the caller waiting for it,
// which is woken the moment the reply is complete.
//
// A reply that comes after its caller gave up is never handed to a later
// command: before a command is written, a reply still owed is awaited (and
// dropped) for at most the grace period its exchange set, and everything
// received so far is discarded.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event.h"

namespace driver {

enum class ReplyShape {
    None,        // the command gets no reply; stray bytes are dropped
    StatusByte,  // ENQ or DLE: the whole first chunk is the reply
    Frame,       // a frame, complete when the bytes end with ESC '\'
};

class ReplyChannel {
  public:
    // purgeInput discards what waits in the port's receive buffer; it runs on
    // the caller's thread before each command is written.
    explicit ReplyChannel(std::function<void()> purgeInput);

    // Port's thread: one chunk of received bytes.
    void onReceive(std::string_view chunk);

    // Caller: before writing a command whose reply has the given shape.
    void prepare(ReplyShape shape);
    // Caller: the command was not written; nothing is awaited.
    void cancel();
    // Caller: the reply, or nothing when none was complete within the
    // time-out (a time-out of 0 or less fails at once). A reply that comes
    // later is dropped; the next prepare waits for it at most grace.
    std::optional<std::string> await(std::chrono::milliseconds timeout,
                                     std::chrono::milliseconds grace);

  private:
    using Clock = std::chrono::steady_clock;

    std::function<void()> purgeInput_;
    std::mutex mutex_;
    ReplyShape shape_ = ReplyShape::None;  // the reply still owed by the printer
    bool callerWaiting_ = false;
    std::string received_;              // a frame so far
    std::optional<std::string> reply_;  // complete, not yet taken
    Clock::time_point lateUntil_{};     // how long a late reply is waited for
    platform::ManualResetEvent replyReady_;
};

}  // namespace driver
