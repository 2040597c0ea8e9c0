/*
 * Parses command-line text into optional values that are empty on any malformed input. Amounts and
 * whole numbers must consume the whole text. Dates are range-checked before being encoded. A
 * separate helper maps a signed driver result to a process exit code.
 */
#include "tools/cli/arguments.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/date_time.h"

namespace cli {

std::optional<double> parseAmount(const std::string& text) {
    std::string value = text;
    // A comma becomes a dot, so "12,50" parses as 12.5.
    for (char& c : value)
        if (c == ',') c = '.';
    if (value.empty()) return std::nullopt;
    char* end = nullptr;
    double amount = std::strtod(value.c_str(), &end);
    // Rejects text where nothing was read or something trails it, so "12.5x" and "abc" both give
    // nullopt.
    if (end == value.c_str() || *end != '\0') return std::nullopt;
    return amount;
}

std::optional<int32_t> parseWhole(const std::string& text) {
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports values beyond int32_t as an error, and the pointer check rejects trailing
    // text such as "3a".
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> parseDate(const std::string& text) {
    platform::CivilDateTime t;
    int used = 0;
    // %n stores how many characters the date used, so the remainder can be checked for an optional
    // time.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &t.year, &t.month, &t.day, &used) != 3)
        return std::nullopt;
    std::string rest = text.substr(static_cast<size_t>(used));
    if (!rest.empty()) {
        if (rest[0] != ' ' && rest[0] != 'T') return std::nullopt;
        if (std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &t.hour, &t.minute, &used) != 2)
            return std::nullopt;
        // Whatever follows HH:MM must be exactly ":SS". Anything longer or different is rejected.
        std::string seconds = rest.substr(1 + static_cast<size_t>(used));
        if (!seconds.empty() && (std::sscanf(seconds.c_str(), ":%2d%n", &t.second, &used) != 1 ||
                                 static_cast<size_t>(used) != seconds.size()))
            return std::nullopt;
    }
    if (!platform::isValidDate(t.year, t.month, t.day) || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return platform::encodeDateTime(t);
}

int exitCodeOf(int32_t result) {
    if (result == 0) return 0;
    // Negative results map to 1 and results above 255 to 255. For example, -5 gives 1 and 300
    // gives 255.
    if (result < 1) return 1;
    if (result > 255) return 255;
    return result;
}

}  // namespace cli
