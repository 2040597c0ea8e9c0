/*
 * Converts protocol text into integers, reals and date-time values; each reader returns nothing
 * when the text is not in its form. readDateTime also throws MalformedValue for text that parses
 * but names no real moment. wireText and receiptFromWire map line breaks between CR LF in receipt
 * text and the single 0xFF byte used on the wire.
 */
#include "tools/terminal/wire_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/date_time.h"
#include "platform/regional_settings.h"

namespace terminal {

std::optional<int32_t> readInteger(std::string_view text) {
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed. "12x" stops early and fails the ptr check, empty text is
    // refused, and a number outside the int32 range fails through ec.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> readReal(std::string_view text) {
    std::string value(text);
    for (char& c : value)
        if (c == ',') c = '.';
    if (value.empty()) return std::nullopt;
    double number = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || ptr != value.data() + value.size()) return std::nullopt;
    // A printer takes amounts and rates, never "nan" or "inf".
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<double> readDateTime(std::string_view text) {
    const std::string value(text);
    const auto& regional = platform::regionalSettings();
    const std::string formats[] = {
        regional.shortDateFormat + " " + regional.longTimeFormat,
        regional.shortDateFormat,
        "%Y-%m-%d %H:%M:%S",
        "%Y-%m-%d %H:%M",
        "%Y-%m-%d",
    };
    bool outOfRange = false;
    // Formats are tried in order, regional ones first, and the first that consumes the whole text
    // with valid fields wins. A parse with bad fields is only remembered while later formats are
    // tried, so the throw happens only when no format gives a valid moment.
    for (const auto& format : formats) {
        std::tm tm{};
        const char* end = strptime(value.c_str(), format.c_str(), &tm);
        if (end == nullptr || *end != '\0') continue;
        // strptime takes seconds 60 and 61 (leap seconds) and days up to 31
        // in every month; the date-time value has neither.
        if (tm.tm_year > 9999 - 1900 || tm.tm_year < 1 - 1900 ||
            !platform::isValidDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) ||
            tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 ||
            tm.tm_sec > 59) {
            outOfRange = true;
            continue;
        }
        platform::CivilDateTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min,         tm.tm_sec,     0};
        return platform::encodeDateTime(t);
    }
    if (outOfRange) throw MalformedValue("date out of range: " + value);
    return std::nullopt;
}

std::string wireText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += '\xFF';
            // CR LF counts as one break: "a\r\nb" gives a, 0xFF, b. A lone CR or LF gives one 0xFF
            // each.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c == '\t' ? ' ' : c;
        }
    }
    return out;
}

std::string receiptFromWire(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Reverses only wireText's break mapping; tabs that wireText turned into spaces stay
        // spaces.
        if (c == '\xFF')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

}  // namespace terminal
