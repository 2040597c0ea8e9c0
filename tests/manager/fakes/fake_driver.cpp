// A driver library that records every call it gets ("name(args)" lines read
// through fakeCalls) and answers from environment variables:
//   FAKE_INIT_RESULT   result of _dfInicjujPort (default 0)
//   FAKE_DATE          "yy,mm,dd" the printer's date (default 3,4,5)
//   FAKE_DATE_RESULT   result of _dfPobierzDate (default 0)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "contract/entry_points.h"
#include "platform/counted_text.h"
#include "platform/ini_document.h"

// Exports each symbol unmangled with default visibility, so the manager can find it by name in the
// shared library.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Guards g_calls, which every export appends to through record().
std::mutex g_mutex;
std::string g_calls;
std::string g_directory;

// Appends one line per call, under the lock, so concurrent calls cannot interleave within a line.
void record(const std::string& call) {
    std::lock_guard lock(g_mutex);
    g_calls += call + "\n";
}

[[maybe_unused]] int32_t envInt(const char* name, int32_t fallback) {
    const char* value = std::getenv(name);
    // An unset or empty variable gives the fallback. Any other text goes through atoi, so text
    // that is not a number reads as 0.
    return value && *value ? static_cast<int32_t>(std::atoi(value)) : fallback;
}

[[maybe_unused]] std::string num(double value) {
    char buffer[64];
    // %g gives "23" for 23 and "12.5" for 12.5, the forms the manager tests compare against.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

// The calls so far, one per line; "clear" empties the record.
FAKE_EXPORT const char* fakeCalls(int clear) {
    // Returns a pointer into a static copy, valid until the next call, so the caller can still
    // read the calls after the record is cleared.
    static std::string copy;
    std::lock_guard lock(g_mutex);
    copy = g_calls;
    if (clear) g_calls.clear();
    return copy.c_str();
}

// Defined outside the FAKE_BARE guard, so it is the one export the bare library has.
FAKE_EXPORT int32_t _dfUstawBiezKatalogSterownika(DfText directory) {
    g_directory = platform::text::str(directory);
    record("_dfUstawBiezKatalogSterownika(" + g_directory + ")");
    return 0;
}

#ifndef FAKE_BARE

FAKE_EXPORT int32_t _dfInicjujPort(void) {
    record("_dfInicjujPort()");
    return envInt("FAKE_INIT_RESULT", 0);
}

FAKE_EXPORT void _dfZamknijPort(void) {
    record("_dfZamknijPort()");
}

FAKE_EXPORT int32_t _dfDrukujParagon(DfDokument* receipt) {
    // A null receipt is recorded and answered with -400. Otherwise the TOWAR of item "1" goes into
    // the record.
    if (receipt == nullptr) {
        record("_dfDrukujParagon(null)");
        return -400;
    }
    record("_dfDrukujParagon(" + platform::docReadString(receipt, "1", "TOWAR", "") + ")");
    return 0;
}

// Defines an export that records "name()" and returns 0.
#define FAKE_NO_ARGS(name)           \
    FAKE_EXPORT int32_t name(void) { \
        record(#name "()");          \
        return 0;                    \
    }
FAKE_NO_ARGS(_dfAnulujParagon)
FAKE_NO_ARGS(_dfPonowDrukowanieDokumentu)
FAKE_NO_ARGS(_dfDrukujTowaryZablokowane)
FAKE_NO_ARGS(_dfRaportDobowy)
FAKE_NO_ARGS(_dfRaportyOkresoweDialog)
FAKE_NO_ARGS(_dfWyswietlZegarNaWyswietlaczu)
FAKE_NO_ARGS(_dfOpcje)

FAKE_EXPORT int32_t _dfPrzestawCzas(int32_t minutes) {
    record("_dfPrzestawCzas(" + std::to_string(minutes) + ")");
    return 0;
}

FAKE_EXPORT int32_t _dfWyslijStawkiPodatkowe(double a, double b, double c, double d, double e,
                                             double f) {
    record("_dfWyslijStawkiPodatkowe(" + num(a) + "," + num(b) + "," + num(c) + "," + num(d) + "," +
           num(e) + "," + num(f) + ")");
    return 0;
}

FAKE_EXPORT int32_t _dfPobierzStawkiPodatkowe(double* a, double* b, double* c, double* d, double* e,
                                              double* f, double* g) {
    record("_dfPobierzStawkiPodatkowe()");
    *a = 2300, *b = 800, *c = 500, *d = 0, *e = -1, *f = -1, *g = -1;
    return 0;
}

FAKE_EXPORT int32_t _dfPobierzDate(int32_t* year, int32_t* month, int32_t* day) {
    record("_dfPobierzDate()");
    int y = 3, m = 4, d = 5;
    // FAKE_DATE overrides the 3,4,5 default. Fields sscanf cannot parse keep their defaults.
    if (const char* date = std::getenv("FAKE_DATE")) std::sscanf(date, "%d,%d,%d", &y, &m, &d);
    *year = y, *month = m, *day = d;
    // The result is set apart from the date, so a failing read still fills all three outputs.
    return envInt("FAKE_DATE_RESULT", 0);
}

FAKE_EXPORT int32_t _dfPobierzCzas(int32_t* hour, int32_t* minute) {
    record("_dfPobierzCzas()");
    *hour = 12, *minute = 30;
    return 0;
}

FAKE_EXPORT int32_t _dfPobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                        int32_t* minute) {
    record("_dfPobierzDateICzas()");
    *year = 3, *month = 4, *day = 5, *hour = 12, *minute = 30;
    return 0;
}

FAKE_EXPORT int32_t _dfWersjaDrukarki(DfText* type, DfText* version) {
    record("_dfWersjaDrukarki()");
    platform::text::assign(type, "FAKE");
    platform::text::assign(version, "1.0");
    return 0;
}

// Records the output's previous text before assigning the fixed value.
#define FAKE_TEXT_OUT(name, value)                           \
    FAKE_EXPORT int32_t name(DfText* out) {                  \
        record(#name "(" + platform::text::str(*out) + ")"); \
        platform::text::assign(out, value);                  \
        return 0;                                            \
    }
FAKE_TEXT_OUT(_dfNumerUnikatowy, "ABC12345678")
FAKE_TEXT_OUT(_dfNumerOstatniegoParagonu, "42")
FAKE_TEXT_OUT(_dfNumerStanowiska, "")
FAKE_TEXT_OUT(_dfKodObslugujacego, "")
FAKE_TEXT_OUT(_dfSTAN_DRUKARKI, "")

FAKE_EXPORT void _dfZwrocNazweDrukarki(DfText* name) {
    record("_dfZwrocNazweDrukarki()");
    platform::text::assign(name, "FAKE PRINTER");
}

FAKE_EXPORT int32_t _dfWyswietlNapisNaWyswietlaczu(DfText text) {
    record("_dfWyswietlNapisNaWyswietlaczu(" + platform::text::str(text) + ")");
    return 0;
}

FAKE_EXPORT int32_t _dfWyswietlacz(int32_t code, DfText text, int32_t length) {
    record("_dfWyswietlacz(" + std::to_string(code) + "," + platform::text::str(text) + "," +
           std::to_string(length) + ")");
    return 0;
}

// Any code, negative ones included, is described as "fake text N".
FAKE_EXPORT void _dfOpisBledu(DfText* description, int32_t code) {
    record("_dfOpisBledu(" + std::to_string(code) + ")");
    platform::text::assign(description, "fake text " + std::to_string(code));
}

#ifdef FAKE_BY_NAME
// These three exports exist only in builds with FAKE_BY_NAME.
FAKE_EXPORT int32_t _dfWyswietlKwoteNaWyswietlaczu(double amount) {
    record("_dfWyswietlKwoteNaWyswietlaczu(" + num(amount) + ")");
    return 0;
}

FAKE_EXPORT int32_t _dfOtworzSzuflade(int32_t drawer) {
    record("_dfOtworzSzuflade(" + std::to_string(drawer) + ")");
    return 0;
}

FAKE_EXPORT int32_t _dfPobierzRaportyDobowe(TDailyTotals* totals, double day) {
    record("_dfPobierzRaportyDobowe(" + num(day) + ")");
    totals->Found = 1;
    totals->Counters[0] = 7;
    return 0;
}
#endif

#ifdef FAKE_ALL_SLOTS
// FAKE_ALL_SLOTS adds these further entry points, built the same way as those above.
FAKE_NO_ARGS(_dfOpcjeDrukarkiDialog)
FAKE_NO_ARGS(_dfPobierzNumerParagonu)
FAKE_NO_ARGS(_dfZdalneWylaczenieDrukarki)
FAKE_NO_ARGS(_dfSprawdzStatusyDrukarki)
FAKE_TEXT_OUT(_dfOdczytajNumerDrukarki, "1")
#endif

#endif  // FAKE_BARE
