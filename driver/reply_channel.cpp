/*
 * Hands each reply from the port's thread to the one command waiting for it. The caller calls
 * prepare before writing, then await, or cancel if nothing was written; onReceive completes the
 * reply. All shared state is touched only under mutex_, and replyReady_ wakes both await and a
 * prepare waiting out a late reply.
 */
#include "driver/reply_channel.h"

#include "driver/frame_codec.h"

namespace driver {

ReplyChannel::ReplyChannel(std::function<void()> purgeInput) : purgeInput_(std::move(purgeInput)) {}

// Nothing is purged here: by the time a purge on this thread ran, the caller
// may already have sent its next command and its reply may be waiting.
void ReplyChannel::onReceive(std::string_view chunk) {
    if (chunk.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (shape_ == ReplyShape::None) return;  // nobody asked for these bytes
    std::string complete;
    if (shape_ == ReplyShape::StatusByte) {
        complete.assign(chunk);
    } else {
        received_.append(chunk);
        const size_t n = received_.size();
        // A frame split over several chunks builds up here until the last two bytes received are
        // ESC '\'.
        if (n < 2 || received_[n - 2] != ctrl::ESC || received_[n - 1] != '\\') return;
        complete = std::move(received_);
        received_.clear();
    }
    shape_ = ReplyShape::None;
    // The event is set even when nobody waits, so a prepare waiting for this late reply stops at
    // once.
    if (callerWaiting_) reply_ = std::move(complete);  // else: a late reply, dropped
    replyReady_.set();
}

void ReplyChannel::prepare(ReplyShape shape) {
    for (;;) {
        Clock::time_point until;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (shape_ == ReplyShape::None || callerWaiting_) break;
            until = lateUntil_;
        }
        auto now = Clock::now();
        if (now >= until) break;
        replyReady_.waitFor(std::chrono::ceil<std::chrono::milliseconds>(until - now));
    }
    if (purgeInput_) purgeInput_();
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
    reply_.reset();
    shape_ = shape;
    callerWaiting_ = shape != ReplyShape::None;
    // The event is reset under the same lock as the new shape is set, so a set left by the
    // previous reply cannot wake the next await.
    replyReady_.reset();
}

void ReplyChannel::cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    shape_ = ReplyShape::None;
    callerWaiting_ = false;
    received_.clear();
    reply_.reset();
}

std::optional<std::string> ReplyChannel::await(std::chrono::milliseconds timeout,
                                               std::chrono::milliseconds grace) {
    const auto deadline = Clock::now() + timeout;
    // For a positive timeout the first pass never times out. With a timeout of 500 ms and a grace
    // of 200 ms, the caller gives up at 500 ms and the next prepare waits at most 200 ms more.
    for (bool first = true;; first = false) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (timeout.count() > 0 && reply_) {
                std::optional<std::string> reply = std::move(reply_);
                reply_.reset();
                callerWaiting_ = false;
                return reply;
            }
            auto now = Clock::now();
            if (timeout.count() <= 0 || (!first && now >= deadline)) {
                callerWaiting_ = false;
                lateUntil_ = now + std::max(grace, std::chrono::milliseconds(0));
                return std::nullopt;
            }
        }
        auto left = deadline - Clock::now();
        if (left > Clock::duration::zero())
            replyReady_.waitFor(std::chrono::ceil<std::chrono::milliseconds>(left));
    }
}

}  // namespace driver
