// The printer's clock: a calendar date and time kept as an offset from the
// host's local clock, so it runs on after being set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    bool valid() const;
    // Seconds since 1 January 1970 of this calendar time, time zones ignored.
    int64_t serial() const;
    static DateTime fromSerial(int64_t seconds);
    // "YYYY-MM-DD HH:MM:SS"
    std::string text() const;
    static std::optional<DateTime> parse(std::string_view text);
    auto operator<=>(const DateTime&) const = default;
};

class PrinterClock {
  public:
    using HostClock = std::function<DateTime()>;
    // The host's local time by default.
    explicit PrinterClock(HostClock host = {});

    DateTime now() const;
    void set(const DateTime& time);
    void followHost() { offset_ = 0; }
    bool followsHost() const { return offset_ == 0; }

  private:
    HostClock host_;
    int64_t offset_ = 0;
};

}  // namespace emulator
