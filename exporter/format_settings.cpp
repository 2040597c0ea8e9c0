/*
 * Formats the date of a date-time value by scanning the pattern in runs of the same letter,
 * compared without regard to case. Example: day 5 and month 3 with the pattern "d/mm" and the
 * separator '-' give "5-03".
 */
#include "exporter/format_settings.h"

#include <cctype>
#include <cstdio>

#include "platform/date_time.h"

namespace dornval {

std::string formatShortDate(double value, const FormatSettings& settings) {
    const platform::CivilDateTime date = platform::decodeDateTime(value);
    const std::string& format = settings.shortDateFormat;
    std::string out;
    char buffer[16];
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Runs are counted without regard to case, so "dD" is one run of two.
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        while (i + run < format.size() &&
               std::tolower(static_cast<unsigned char>(format[i + run])) == lower)
            ++run;
        // A quote starts literal text that runs to the matching quote, or to the end when there is
        // none; the quotes themselves are dropped.
        if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            if (close == std::string::npos) close = format.size();
            out.append(format, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (lower == 'd' || lower == 'm') {
            // A run longer than two is cut to two, and the rest is read again as a new run.
            // Example: "ddd" with day 5 gives "05" then "5".
            run = run > 2 ? 2 : run;
            int number = lower == 'd' ? date.day : date.month;
            std::snprintf(buffer, sizeof buffer, run == 2 ? "%02d" : "%d", number);
            out += buffer;
        } else if (lower == 'y') {
            // Three or more y's give four digits, and one or two give the last two digits. The
            // whole run is consumed, so "yyyyy" still gives four digits.
            if (run >= 3) {
                std::snprintf(buffer, sizeof buffer, "%04d", date.year);
            } else {
                std::snprintf(buffer, sizeof buffer, "%02d", date.year % 100);
            }
            out += buffer;
        } else if (c == '/') {
            out += settings.dateSeparator;
            run = 1;
        } else {
            // Any other run is copied as it stands.
            out.append(format, i, run);
        }
        i += run;
    }
    return out;
}

}  // namespace dornval
