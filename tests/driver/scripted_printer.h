// A printer stand-in for exchange tests: answers each write with scripted
// chunks, delivered on a thread of its own after the given delays, as a
// serial port's receive thread would.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/port_transport.h"

namespace drvtest {

struct Chunk {
    std::chrono::milliseconds delay;  // after the write that caused it
    std::string bytes;
};

// What the test controls and reads; shared with the transport.
struct Script {
    // write holds this lock while it checks the failure flags, appends to written and calls
    // respond.
    std::mutex mutex;
    std::string written;
    bool failWrites = false;
    bool failOpen = false;
    // Called with each write's bytes. The chunks it returns are queued with their delays counted
    // from that write.
    std::function<std::vector<Chunk>(const std::string& command)> respond;
};

class ScriptedTransport : public driver::PortTransport {
  public:
    explicit ScriptedTransport(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    ~ScriptedTransport() override { close(); }

    // stop_ is reset before the worker starts, so a transport that was closed can be opened again.
    void open(const std::string&, ReceiveHandler onReceive) override {
        if (script_->failOpen) throw std::runtime_error("No such file or directory");
        handler_ = std::move(onReceive);
        stop_ = false;
        open_ = true;
        worker_ = std::thread([this] { run(); });
    }
    // Setting stop_ under the lock and notifying wakes the worker from either of its waits.
    // Joining means handler_ is no longer called once close returns.
    void close() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    bool isConnected() const override { return open_; }
    // The script lock is released before mutex_ is taken, so write never holds both at once.
    void write(std::string_view bytes) override {
        std::vector<Chunk> replies;
        {
            std::lock_guard<std::mutex> lock(script_->mutex);
            if (script_->failWrites) throw std::runtime_error("Input/output error");
            script_->written.append(bytes);
            if (script_->respond) replies = script_->respond(std::string(bytes));
        }
        // All delays count from one instant, so the chunks of a single write keep their relative
        // spacing.
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        for (Chunk& c : replies) queue_.push_back({now + c.delay, std::move(c.bytes)});
        changed_.notify_all();
    }
    void purge(bool, bool) override {}

  private:
    struct Pending {
        std::chrono::steady_clock::time_point at;
        std::string bytes;
    };

    // Picks the earliest due chunk with a linear scan. Among equal times the first one queued
    // wins, so equal-delay chunks arrive in the order respond gave them.
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (queue_.empty()) {
                changed_.wait(lock);
                continue;
            }
            auto next = queue_.begin();
            for (auto it = queue_.begin(); it != queue_.end(); ++it)
                if (it->at < next->at) next = it;
            if (std::chrono::steady_clock::now() < next->at) {
                // A write during the wait may queue an earlier chunk, so after waking the loop
                // rescans instead of delivering next.
                changed_.wait_until(lock, next->at);
                continue;
            }
            std::string bytes = std::move(next->bytes);
            queue_.erase(next);
            // The handler runs unlocked so that it may call write, which takes mutex_, without
            // deadlocking.
            lock.unlock();
            handler_(bytes);
            lock.lock();
        }
    }

    std::shared_ptr<Script> script_;
    ReceiveHandler handler_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Pending> queue_;
    bool stop_ = false;
    bool open_ = false;
};

}  // namespace drvtest
