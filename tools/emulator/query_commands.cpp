// Queries with a reply frame: last error (0#n), clock (#c), version (#v), till
// information (23#s), daily report records (25...#s, 27#s).
#include <algorithm>
#include <cstdio>

#include "tools/emulator/decimal.h"
#include "tools/emulator/printer.h"

namespace emulator {

namespace {

// Error numbers handed to Result::fail. The receipt and till command files define the same numbers
// 3, 4 and 7 again under the same names.
constexpr int kErrorParameterCount = 3;
constexpr int kErrorParameter = 4;
constexpr int kErrorDate = 7;

// Year (two digits, years since 2000), month, day, hour, minute, second,
// each ended by ';'.
std::string dateTimeFields(const DateTime& t) {
    char buffer[64];
    // The year is zero-padded and the other fields are not, so 2024-03-05 10:07:09 becomes
    // "24;3;5;10;7;9;".
    std::snprintf(buffer, sizeof buffer, "%02d;%d;%d;%d;%d;%d;", t.year % 100, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

// Year, month, day, each ended by ';'.
std::string dateFields(const DateTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d;%d;%d;", t.year % 100, t.month, t.day);
    return buffer;
}

// Reads six parameters starting at index first, so the caller must already have checked that p
// holds at least first + 6 of them. The 0..99 range check runs before the int casts. The year
// becomes 2000 + p[first], and DateTime::valid decides about the month, day and time.
std::optional<DateTime> requestedTime(const std::vector<int64_t>& p, size_t first) {
    for (size_t i = first; i < first + 6; ++i) {
        if (p[i] < 0 || p[i] > 99) return std::nullopt;
    }
    const DateTime t{int(2000 + p[first]), int(p[first + 1]), int(p[first + 2]),
                     int(p[first + 3]),    int(p[first + 4]), int(p[first + 5])};
    if (!t.valid()) return std::nullopt;
    return t;
}

}  // namespace

// Takes zero or one parameter, and the value of a single parameter is not read. The reply carries
// the error number kept in state_.lastError, e.g. "1#N0".
Printer::Result Printer::lastErrorQuery(const Command& command) {
    if (command.params.size() > 1) return Result::fail(kErrorParameterCount);
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    return Result::answer("1#N" + std::to_string(state_.lastError));
}

Printer::Result Printer::clockQuery(const Command& command) {
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    // With no parameters the command reads the clock and answers with the date-time fields. With
    // six parameters it sets the clock instead.
    if (command.params.empty()) return Result::answer("1#C" + dateTimeFields(clock_.now()));
    // With a date and time the command sets the clock.
    if (command.params.size() != 6) return Result::fail(kErrorParameterCount);
    const auto time = requestedTime(command.params, 0);
    if (!time) return Result::fail(kErrorDate);
    // Setting the clock answers with a plain acknowledgement and no reply frame.
    clock_.set(*time);
    return Result::ok();
}

Printer::Result Printer::versionQuery(const Command& command) {
    if (!command.params.empty()) return Result::fail(kErrorParameterCount);
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    return Result::answer("1#R" + state_.versionType + "/" + state_.version);
}

Printer::Result Printer::recordQuery(const Command& command) {
    const std::vector<int64_t>& p = command.params;
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    if (p.empty()) return Result::fail(errorUnknownCommand());
    // The first parameter picks the query: 23 is till information, 25 positions the record cursor,
    // and 27 returns the next daily record.
    switch (p[0]) {
        case 23:
            if (p.size() != 1) return Result::fail(kErrorParameterCount);
            return Result::answer(infoReply());
        case 25: {
            if (p.size() != 7) return Result::fail(kErrorParameterCount);
            const auto from = requestedTime(p, 1);
            if (!from) return Result::fail(kErrorDate);
            // Finds the first record whose time is not before the requested one. dailyReport
            // inserts records in time order, so this is the earliest match. If no record
            // qualifies, the cursor equals records.size() and recordReply answers "25#X".
            const auto first = std::find_if(state_.records.begin(), state_.records.end(),
                                            [&](const DailyRecord& r) { return !(r.at < *from); });
            state_.recordCursor = size_t(first - state_.records.begin());
            // The Thermal answers with the first record at once; the VIVO
            // only takes the position and gives every record on "27#s".
            if (model_ == Model::Vivo) return Result::ok();
            return Result::answer(recordReply());
        }
        case 27:
            if (p.size() != 1) return Result::fail(kErrorParameterCount);
            return Result::answer(recordReply());
        default:
            return Result::fail(errorUnknownCommand());
    }
}

std::string Printer::infoReply() const {
    const DateTime today = clock_.now();
    std::string body = "1#X";
    body += "1;";
    body += state_.fiscal ? "1;" : "0;";
    body += "0;";
    body += state_.lastTransactionOk ? "1;" : "0;";
    body += "1;";  // amounts and rates with two decimals
    body += std::to_string(state_.ramResets) + ";";
    body += dateFields(today);
    // The number of rate slots comes from faults_.infoRates, not kRateCount. Slots past kRateCount
    // are written as 0.00, and a smaller count leaves the last rates and totalizers out.
    const int count = faults_.infoRates;
    for (int slot = 0; slot < count; ++slot) {
        body += formatFixed(slot < kRateCount ? state_.rates[slot] : 0, 2) + "/";
    }
    body += std::to_string(state_.receiptCounter) + "/";
    for (int slot = 0; slot < count; ++slot) {
        body += formatFixed(slot < kRateCount ? state_.totalizers[slot] : 0, 2) + "/";
    }
    body += formatFixed(state_.cash, 2) + "/";
    body += state_.uniqueNumber;
    return body;
}

// Each call returns the record at the cursor and advances the cursor, so repeated "27#s" queries
// walk the records one by one. Past the end, every call returns the fixed frame "25#X".
std::string Printer::recordReply() {
    if (state_.recordCursor >= state_.records.size()) return "25#X";
    const DailyRecord& record = state_.records[state_.recordCursor++];
    // The frame starts with the record's own kind number, then its date-time fields, the ';'-ended
    // counters and the '/'-ended totals in grosze with two decimals.
    std::string body = std::to_string(record.kind) + "#X" + dateTimeFields(record.at);
    for (int64_t counter : record.counters) body += std::to_string(counter) + ";";
    for (int64_t total : record.totals) body += formatFixed(total, 2) + "/";
    return body;
}

}  // namespace emulator
