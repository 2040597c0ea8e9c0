// A sibling driver for the manager's configuration routines: what it answers
// comes from environment variables read at each call, and every call it gets
// is appended to the file $SIBLING_LOG, one "name(args)" line each.
//   SIBLING_NAME        _dfZwrocNazweDrukarki (default "ELZAB OMEGA")
//   SIBLING_TYPE        the type of _dfWersjaDrukarki (default: the name)
//   SIBLING_VERSION_RC  its result (default 0)
//   SIBLING_NUMBER_RC   result of _dfOdczytajNumerDrukarki (default 0)
//   SIBLING_UNIQUE      the unique number (default "ABC12345678")
//   SIBLING_INIT_RC     result of _dfInicjujPort (default 0)
//   SIBLING_RATES       six integer rates "2200,700,0,300,-1,0"; SIBLING_RATES_RC
//   SIBLING_REPORT_RC   result of the periodic reports (default 0)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/counted_text.h"

#define SIBLING_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

int32_t envInt(const char* name, int32_t fallback) {
    const char* value = std::getenv(name);
    return value ? static_cast<int32_t>(std::atoi(value)) : fallback;
}

void record(const std::string& call) {
    if (const char* log = std::getenv("SIBLING_LOG"))
        std::ofstream(log, std::ios::app) << call << "\n";
}

void setText(DfText* out, const std::string& value) {
    platform::text::release(*out);
    *out = platform::text::create(value);
}

}  // namespace

SIBLING_EXPORT int32_t _dfUstawBiezKatalogSterownika(DfText directory) {
    record("_dfUstawBiezKatalogSterownika(" + platform::text::str(directory) + ")");
    return 0;
}

SIBLING_EXPORT int32_t _dfInicjujPort(void) {
    record("_dfInicjujPort()");
    return envInt("SIBLING_INIT_RC", 0);
}

SIBLING_EXPORT void _dfZamknijPort(void) {
    record("_dfZamknijPort()");
}

SIBLING_EXPORT void _dfZwrocNazweDrukarki(DfText* name) {
    setText(name, env("SIBLING_NAME", "ELZAB OMEGA"));
}

#ifndef SIBLING_NO_VERSION
SIBLING_EXPORT int32_t _dfWersjaDrukarki(DfText* type, DfText* version) {
    record("_dfWersjaDrukarki()");
    setText(type, env("SIBLING_TYPE", env("SIBLING_NAME", "ELZAB OMEGA").c_str()));
    setText(version, "1.00");
    return envInt("SIBLING_VERSION_RC", 0);
}
#endif

SIBLING_EXPORT int32_t _dfOdczytajNumerDrukarki(DfText* number) {
    record("_dfOdczytajNumerDrukarki()");
    setText(number, "1");
    return envInt("SIBLING_NUMBER_RC", 0);
}

SIBLING_EXPORT int32_t _dfNumerUnikatowy(DfText* number) {
    record("_dfNumerUnikatowy()");
    setText(number, env("SIBLING_UNIQUE", "ABC12345678"));
    return 0;
}

SIBLING_EXPORT void _dfOpisBledu(DfText* description, int32_t code) {
    setText(description, "sibling error " + std::to_string(code));
}

SIBLING_EXPORT int32_t _dfPobierzStawkiPodatkowe(int32_t* a, int32_t* b, int32_t* c, int32_t* d,
                                                 int32_t* e, int32_t* f) {
    record("_dfPobierzStawkiPodatkowe()");
    int32_t* rates[] = {a, b, c, d, e, f};
    std::string list = env("SIBLING_RATES", "2200,700,0,300,-1,0");
    for (int32_t* rate : rates) {
        *rate = std::atoi(list.c_str());
        const size_t comma = list.find(',');
        list = comma == std::string::npos ? "" : list.substr(comma + 1);
    }
    return envInt("SIBLING_RATES_RC", 0);
}

#define SIBLING_REPORT(name)                                                                \
    SIBLING_EXPORT int32_t name(int32_t y1, int32_t m1, int32_t d1, int32_t y2, int32_t m2, \
                                int32_t d2) {                                               \
        char args[96];                                                                      \
        std::snprintf(args, sizeof args, "(%d,%d,%d,%d,%d,%d)", y1, m1, d1, y2, m2, d2);    \
        record(std::string(#name) + args);                                                  \
        return envInt("SIBLING_REPORT_RC", 0);                                              \
    }
SIBLING_REPORT(_dfRaportOkresowySumaryczny)
SIBLING_REPORT(_dfRaportOkresowySzczegolowy)
