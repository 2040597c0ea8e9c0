/*
 * Tests ManualResetEvent: once set, it stays set through any number of waits until reset. Timed
 * waits, including zero and negative bounds, return false while it is not set. One set wakes every
 * thread waiting on it.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::ManualResetEvent;

TEST(ManualResetEvent, StaysSetUntilReset) {
    ManualResetEvent event;
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(0ms));

    event.set();
    EXPECT_TRUE(event.isSet());
    EXPECT_TRUE(event.waitFor(0ms));
    EXPECT_TRUE(event.waitFor(0ms)) << "a wait must not consume the event";
    event.wait();

    event.reset();
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(0ms));
}

TEST(ManualResetEvent, WaitTimesOutWhenNotSet) {
    ManualResetEvent event;
    EXPECT_FALSE(event.waitFor(20ms));
    // A negative bound is expected to return false at once instead of waiting or failing.
    EXPECT_FALSE(event.waitFor(-5ms));
}

// Each waiter has a 30 s bound, so it counts itself only if set really woke it. A total of 3 shows
// that a single set releases all waiters, whether they began waiting before or after the setter
// ran.
TEST(ManualResetEvent, SetFromAnotherThreadWakesEveryWaiter) {
    ManualResetEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            if (event.waitFor(30s)) ++woken;
        });
    }
    std::thread setter([&] { event.set(); });
    setter.join();
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(woken.load(), 3);
}

TEST(ManualResetEvent, UnboundedWaitReturnsOnceSet) {
    ManualResetEvent event;
    // The setter may run before or after wait begins; either way wait must return.
    std::thread setter([&] { event.set(); });
    event.wait();
    setter.join();
    EXPECT_TRUE(event.isSet());
}
