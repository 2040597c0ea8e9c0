/*
 * Checks the serial date-time encoding, a double whose whole part counts days from 1899-12-30 and
 * whose fraction is the time of day. Parameterised tables pin known days and times in both
 * directions, and a round trip covers every minute of three days. Validity tables tie isValidDate
 * to the exceptions thrown by encodeDate and encodeDateTime. The last tests cover the fixed text
 * formats and now(). Decoding rounds to the nearest millisecond, and values it cannot represent
 * fall back to the epoch at midnight.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>

using platform::CivilDateTime;
using platform::decodeDateTime;
using platform::encodeDate;
using platform::encodeDateTime;

namespace {

// One whole day with its serial. Decoding it must give midnight, which the zero sum of the time
// fields checks.
struct DayCase {
    double serial;
    int year, month, day;
};

class KnownDays : public ::testing::TestWithParam<DayCase> {};

TEST_P(KnownDays, EncodeAndDecode) {
    const DayCase& c = GetParam();
    // Exact comparison of doubles is intended: a date alone must encode to an integral serial with
    // no fraction.
    EXPECT_EQ(encodeDate(c.year, c.month, c.day), c.serial);
    CivilDateTime v = decodeDateTime(c.serial);
    EXPECT_EQ(v.year, c.year);
    EXPECT_EQ(v.month, c.month);
    EXPECT_EQ(v.day, c.day);
    EXPECT_EQ(v.hour + v.minute + v.second + v.millisecond, 0);
}

// Serial 60 is 1900-02-28 and 61 is 1900-03-01, so no 29 February 1900 is counted. The values
// -693593 and 2958465 are the first and last days in the table, in years 1 and 9999.
INSTANTIATE_TEST_SUITE_P(Cases, KnownDays,
                         ::testing::Values(DayCase{0, 1899, 12, 30}, DayCase{1, 1899, 12, 31},
                                           DayCase{2, 1900, 1, 1}, DayCase{-1, 1899, 12, 29},
                                           DayCase{60, 1900, 2, 28},  // 1900 is no leap year
                                           DayCase{61, 1900, 3, 1}, DayCase{36526, 2000, 1, 1},
                                           DayCase{36585, 2000, 2, 29}, DayCase{45000, 2023, 3, 15},
                                           DayCase{45351, 2024, 2, 29}, DayCase{-693593, 1, 1, 1},
                                           DayCase{2958465, 9999, 12, 31}));

struct TimeCase {
    double value;
    CivilDateTime expected;
};

class KnownDateTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(KnownDateTimes, DecodeRoundedToMilliseconds) {
    const TimeCase& c = GetParam();
    CivilDateTime v = decodeDateTime(c.value);
    const CivilDateTime& e = c.expected;
    EXPECT_EQ(std::tie(v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond),
              std::tie(e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond))
        << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownDateTimes,
    ::testing::Values(
        TimeCase{0.5, {1899, 12, 30, 12, 0, 0, 0}}, TimeCase{45000.75, {2023, 3, 15, 18, 0, 0, 0}},
        TimeCase{45000 + 10.0 / 24, {2023, 3, 15, 10, 0, 0, 0}},
        // Negative values: the date counts back, the time forward.
        TimeCase{-1.25, {1899, 12, 29, 6, 0, 0, 0}}, TimeCase{-0.5, {1899, 12, 30, 12, 0, 0, 0}},
        TimeCase{-2.75, {1899, 12, 28, 18, 0, 0, 0}},
        // Just under midnight rounds into the next day.
        TimeCase{45000.9999999999, {2023, 3, 16, 0, 0, 0, 0}},
        TimeCase{-1.9999999999, {1899, 12, 30, 0, 0, 0, 0}},
        TimeCase{45000 + 0.6 / 86400000, {2023, 3, 15, 0, 0, 0, 1}},
        TimeCase{45000 + 0.4 / 86400000, {2023, 3, 15, 0, 0, 0, 0}},
        // Out of range or not a number.
        TimeCase{NAN, {1899, 12, 30, 0, 0, 0, 0}}, TimeCase{INFINITY, {1899, 12, 30, 0, 0, 0, 0}},
        TimeCase{1e300, {1899, 12, 30, 0, 0, 0, 0}},
        TimeCase{2958466.0, {1899, 12, 30, 0, 0, 0, 0}}));

// Encoding mirrors decoding. 1899-12-29 is day -1, and 06:00 adds +0.25 to it, giving -1.25 rather
// than -0.75.
TEST(DateTime, EncodeDateTimeCountsTimeForwardBeforeTheEpoch) {
    EXPECT_DOUBLE_EQ(encodeDateTime({1899, 12, 29, 6, 0, 0, 0}), -1.25);
    EXPECT_DOUBLE_EQ(encodeDateTime({2023, 3, 15, 18, 0, 0, 0}), 45000.75);
}

// Every minute and a spread of milliseconds survive encode then decode.
TEST(DateTime, RoundTripsEveryMinuteOfADay) {
    // Days -700, 0 and 45000 cover a date before the epoch, the epoch itself and a recent date, so
    // the negative-day rule is round-tripped as well.
    for (int day : {-700, 0, 45000}) {
        for (int minute = 0; minute < 24 * 60; ++minute) {
            CivilDateTime in = decodeDateTime(day);
            in.hour = minute / 60;
            in.minute = minute % 60;
            // Seconds reuse the minute and milliseconds step by 7 modulo 1000, so the 1440
            // iterations of a day differ in every field.
            in.second = minute % 60;
            in.millisecond = (minute * 7) % 1000;
            CivilDateTime out = decodeDateTime(encodeDateTime(in));
            // ASSERT stops at the first mismatch, so a systematic error reports one case instead
            // of up to 4320.
            ASSERT_EQ(
                std::tie(out.year, out.month, out.day, out.hour, out.minute, out.second,
                         out.millisecond),
                std::tie(in.year, in.month, in.day, in.hour, in.minute, in.second, in.millisecond))
                << "day " << day << " minute " << minute;
        }
    }
}

struct ValidityCase {
    int year, month, day;
    bool valid;
};

class DateValidity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(DateValidity, IsValidDateAndEncode) {
    const ValidityCase& c = GetParam();
    // isValidDate and encodeDate must agree: a rejected date makes encodeDate throw
    // std::invalid_argument, and an accepted one encodes without throwing.
    EXPECT_EQ(platform::isValidDate(c.year, c.month, c.day), c.valid);
    if (c.valid) {
        EXPECT_NO_THROW(encodeDate(c.year, c.month, c.day));
    } else {
        EXPECT_THROW(encodeDate(c.year, c.month, c.day), std::invalid_argument);
    }
}

// 1900-02-29 is refused because 1900 is a century not divisible by 400, while 2000-02-29 is
// accepted. Years 0 and 10000 fall outside 1 to 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateValidity,
    ::testing::Values(ValidityCase{2024, 2, 29, true}, ValidityCase{2023, 2, 29, false},
                      ValidityCase{1900, 2, 29, false}, ValidityCase{2000, 2, 29, true},
                      ValidityCase{2024, 4, 31, false}, ValidityCase{2024, 12, 31, true},
                      ValidityCase{2024, 13, 1, false}, ValidityCase{2024, 0, 1, false},
                      ValidityCase{2024, 1, 0, false}, ValidityCase{2024, 1, 32, false},
                      ValidityCase{0, 1, 1, false}, ValidityCase{1, 1, 1, true},
                      ValidityCase{9999, 12, 31, true}, ValidityCase{10000, 1, 1, false}));

// Each time field is checked against its own range: hour 0 to 23, minute and second 0 to 59,
// millisecond 0 to 999. A negative hour throws too.
TEST(DateTime, InvalidTimeThrows) {
    EXPECT_THROW(encodeDateTime({2024, 1, 1, 24, 0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(encodeDateTime({2024, 1, 1, 0, 60, 0, 0}), std::invalid_argument);
    EXPECT_THROW(encodeDateTime({2024, 1, 1, 0, 0, 60, 0}), std::invalid_argument);
    EXPECT_THROW(encodeDateTime({2024, 1, 1, 0, 0, 0, 1000}), std::invalid_argument);
    EXPECT_THROW(encodeDateTime({2024, 1, 1, -1, 0, 0, 0}), std::invalid_argument);
}

// 2024-01-05 07:08:09 shows every field zero-padded. 45000.9999999999 shows that the stamp rounds
// into the next day before formatting, as decodeDateTime does.
TEST(DateTime, FixedFormats) {
    double value = encodeDateTime({2024, 1, 5, 7, 8, 9, 0});
    EXPECT_EQ(platform::formatYmdDots(value), "2024.01.05");
    EXPECT_EQ(platform::formatHourMinute(value), "07:08");
    EXPECT_EQ(platform::formatLogStamp(value), "2024.01.05 07:08:09");
    EXPECT_EQ(platform::formatHourMinute(45000 + 10.0 / 24), "10:00");
    EXPECT_EQ(platform::formatLogStamp(45000 + 10.0 / 24), "2023.03.15 10:00:00");
    EXPECT_EQ(platform::formatYmdDots(-693593), "0001.01.01");
    EXPECT_EQ(platform::formatLogStamp(45000.9999999999), "2023.03.16 00:00:00");
}

TEST(DateTime, NowIsTheLocalTime) {
    // localtime_r uses the process time zone, so now() must report local time, not UTC. The
    // seconds are clamped to 59 because encodeDateTime refuses a leap second of 60.
    auto encodeLocal = [](time_t t) {
        tm local{};
        localtime_r(&t, &local);
        return encodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, std::min(local.tm_sec, 59), 0});
    };
    double before = encodeLocal(time(nullptr));
    double value = platform::now();
    // One second is added because encodeLocal drops the milliseconds that now() keeps.
    double after = encodeLocal(time(nullptr)) + 1.0 / 86400;
    EXPECT_LE(before, value);
    EXPECT_LE(value, after);
}

}  // namespace
