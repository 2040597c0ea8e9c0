/*
 * Reads the decimal separator and the date and time formats from the environment's locale into one
 * State, built lazily under g_mutex on first use and replaced by reloadRegionalSettings.
 * Formatting decodes a day-count value into a struct tm and renders it with strftime_l through the
 * State's own LC_TIME locale, then converts the result to Windows-1250. Parsing and separator
 * substitution use only the cached separator, so the process's global locale is never read or
 * changed.
 */
#include "platform/regional_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/code_page.h"
#include "platform/date_time.h"

namespace platform {
namespace {

// A locale object of its own: nothing here ever touches the global locale.
class LocaleHandle {
  public:
    // Falls back to the C locale when newlocale cannot load the environment's name; if even that
    // fails the handle stays null and valid() reports it.
    LocaleHandle(int mask, const char* name) {
        handle_ = newlocale(mask, name, static_cast<locale_t>(0));
        if (handle_ == static_cast<locale_t>(0))
            handle_ = newlocale(mask, "C", static_cast<locale_t>(0));
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    ~LocaleHandle() {
        if (handle_ != static_cast<locale_t>(0)) freelocale(handle_);
    }
    bool valid() const { return handle_ != static_cast<locale_t>(0); }
    locale_t get() const { return handle_; }

  private:
    locale_t handle_;
};

struct State {
    RegionalSettings settings;
    std::shared_ptr<LocaleHandle> timeLocale;
};

// The locale name the environment gives a category, as setlocale(cat, "")
// would pick it: LC_ALL, then the category's variable, then LANG.
std::string environmentLocale(const char* categoryVariable) {
    // Unset and empty variables are both skipped, so LC_ALL="" defers to the category variable;
    // with none set the result is "C".
    for (const char* name : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

std::shared_ptr<State> readState() {
    auto state = std::make_shared<State>();
    LocaleHandle numeric(LC_NUMERIC_MASK, environmentLocale("LC_NUMERIC").c_str());
    if (numeric.valid()) {
        const char* radix = nl_langinfo_l(RADIXCHAR, numeric.get());
        // A separator outside ASCII cannot be one Windows-1250 byte of a number.
        if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0' &&
            static_cast<unsigned char>(radix[0]) < 0x80)
            state->settings.decimalSeparator = radix[0];
    }
    // The time locale is kept in the State rather than freed here, because formatWith passes it to
    // strftime_l and nl_langinfo_l on every call.
    state->timeLocale =
        std::make_shared<LocaleHandle>(LC_TIME_MASK, environmentLocale("LC_TIME").c_str());
    if (state->timeLocale->valid()) {
        state->settings.shortDateFormat = nl_langinfo_l(D_FMT, state->timeLocale->get());
        state->settings.longTimeFormat = nl_langinfo_l(T_FMT, state->timeLocale->get());
    }
    if (state->settings.shortDateFormat.empty()) state->settings.shortDateFormat = "%m/%d/%y";
    if (state->settings.longTimeFormat.empty()) state->settings.longTimeFormat = "%H:%M:%S";
    return state;
}

std::mutex g_mutex;
std::shared_ptr<State> g_state;
// States replaced by a reload stay alive: callers may still hold a reference
// to their settings. Reloads happen only in tests, so this stays small.
std::vector<std::shared_ptr<State>> g_retired;

std::shared_ptr<State> currentState() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_state) g_state = readState();
    return g_state;
}

int dayOfYear(const CivilDateTime& v) {
    return static_cast<int>(encodeDate(v.year, v.month, v.day) - encodeDate(v.year, 1, 1));
}

std::string formatWith(const std::string& format, double value) {
    if (format.empty()) return {};
    CivilDateTime v = decodeDateTime(value);
    tm t{};
    t.tm_year = v.year - 1900;
    t.tm_mon = v.month - 1;
    t.tm_mday = v.day;
    t.tm_hour = v.hour;
    t.tm_min = v.minute;
    t.tm_sec = v.second;
    t.tm_yday = dayOfYear(v);
    // 1899-12-30 was a Saturday.
    auto days = static_cast<long long>(encodeDate(v.year, v.month, v.day));
    // Day 0 is a Saturday, tm_wday 6; the +7 corrects the negative remainders of C++'s truncating
    // %, so days = -1 gives (-1 + 7 + 6) % 7 = 5, a Friday.
    t.tm_wday = static_cast<int>(((days % 7) + 7 + 6) % 7);
    t.tm_isdst = -1;

    auto state = currentState();
    locale_t locale = state->timeLocale->get();
    // strftime_l returns 0 when the text does not fit, so an oversized expansion yields an empty
    // string rather than a truncated one; the room is 64 bytes plus 8 per format character.
    std::string out(64 + format.size() * 8, '\0');
    size_t written = strftime_l(out.data(), out.size(), format.c_str(), &t, locale);
    out.resize(written);
    return toCp1250(out, nl_langinfo_l(CODESET, locale));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// The reference points into a State kept alive by g_state or g_retired, so it stays valid across
// reloads.
const RegionalSettings& regionalSettings() {
    return currentState()->settings;
}

void reloadRegionalSettings() {
    // The new State is read before the lock is taken, so locale loading never runs while other
    // threads wait on g_mutex.
    auto fresh = readState();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_state) g_retired.push_back(g_state);
    g_state = std::move(fresh);
}

std::string formatShortDate(double value) {
    return formatWith(currentState()->settings.shortDateFormat, value);
}

std::string formatLongTime(double value) {
    return formatWith(currentState()->settings.longTimeFormat, value);
}

std::string formatShortDateLongTime(double value) {
    CivilDateTime v = decodeDateTime(value);
    std::string text = formatShortDate(value);
    if (v.hour != 0 || v.minute != 0 || v.second != 0 || v.millisecond != 0)
        text += " " + formatLongTime(value);
    return text;
}

std::string withSystemSeparator(std::string text) {
    char separator = regionalSettings().decimalSeparator;
    // Every '.' is replaced, not only the first: with ',' as separator "1.5" becomes "1,5".
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

bool parseSystemNumber(const std::string& text, double& value) {
    const char separator = regionalSettings().decimalSeparator;
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;

    // [sign] digits [separator digits] [e [sign] digits], at least one
    // mantissa digit; no thousands separators, no "inf", "nan" or hex.
    std::string plain;
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < end && isDigit(text[i])) plain += text[i++], ++mantissaDigits;
    // Both '.' and the system separator are written as '.', the only point from_chars takes, and a
    // '+' was dropped above because from_chars rejects it; with ',' as separator " -1,5e3 "
    // becomes "-1.5e3" and yields -1500.
    if (i < end && (text[i] == '.' || text[i] == separator)) {
        plain += '.';
        ++i;
        while (i < end && isDigit(text[i])) plain += text[i++], ++mantissaDigits;
    }
    // Rejects text with no digit before the exponent, such as "", "-", "," or "e5"; ".5" and "5."
    // both pass.
    if (mantissaDigits == 0) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int exponentDigits = 0;
        while (i < end && isDigit(text[i])) plain += text[i++], ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != end) return false;

    double parsed = 0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // Also fails on magnitudes outside double's range, which from_chars reports through ec; value
    // is left unchanged on every failure.
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return false;
    value = parsed;
    return true;
}

}  // namespace platform
