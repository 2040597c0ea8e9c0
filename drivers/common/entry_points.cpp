// The entry table every driver library exports: each _df name forwarded to
// the library's process-wide state, built over the profile the library
// defines (driver::libraryProfile). Compiled into each driver library, so
// each has its own state; a library adds its own names beside these.
#include "contract/entry_points.h"

#include "contract/export.h"
#include "driver/entry_table.h"
#include "driver/ui_notifier.h"
#include "platform/trace.h"

namespace driver {

// Function-local static: it is built over libraryProfile() by the first call that reaches it,
// whichever entry point that is, and the language runs that construction once even when first
// calls race. Every later call returns the same object, so state such as an open port lasts from
// one entry call to the next.
DriverLibrary& driverLibrary() {
    static DriverLibrary instance(libraryProfile());
    return instance;
}

}  // namespace driver

namespace {

namespace code = driver::code;

// The trace notes the entry point a call came in through (LEDGIX_TRACE).
driver::DriverLibrary& library(const char* entryPoint = __builtin_FUNCTION()) {
    // The default argument is evaluated at the call site, so entryPoint names the exported
    // function that called library(). The line is written before the library is fetched, so on the
    // first call it comes before the library is built.
    if (platform::trace::enabled()) platform::trace::line(std::string("entry ") + entryPoint);
    return driver::driverLibrary();
}

// ... and, once it returns, "entry _dfX(kinds of its arguments) = result".
template <typename... Args>
int32_t traced(const char* entryPoint, int32_t result, const Args&... args) {
    // The result arrives as an argument, so the library call has already finished when this runs.
    // It is passed back unchanged whether tracing is on or off.
    if (platform::trace::enabled())
        platform::trace::returned(std::string("entry ") + entryPoint, result, args...);
    return result;
}

// Runs when the shared object is loaded, before any entry point. It reads only the profile, so the
// library state is not built here. The catch keeps any exception from leaving a load-time
// constructor, and the load goes on.
__attribute__((constructor)) void onLoad() {
    try {
        driver::setUiModuleName(driver::libraryProfile().moduleName);
    } catch (...) {
    }
}

}  // namespace

DF_EXPORT int32_t _dfUstawBiezKatalogSterownika(DfText directory) {
    return traced(__func__, library().UstawBiezKatalogSterownika(directory), directory);
}
DF_EXPORT int32_t _dfInicjujPort(void) {
    return traced(__func__, library().InicjujPort());
}
// Entries that return void pass nothing to traced, so only the entry line from library() is
// written for them.
DF_EXPORT void _dfZamknijPort(void) {
    library().ZamknijPort();
}

DF_EXPORT int32_t _dfDrukujParagon(DfDokument* receipt) {
    return traced(__func__, library().DrukujParagon(receipt), receipt);
}
DF_EXPORT int32_t _dfAnulujParagon(void) {
    return traced(__func__, library().AnulujParagon());
}
// Answers kOk without calling library(), so it neither builds the library state nor writes a trace
// line.
DF_EXPORT int32_t _dfPonowDrukowanieDokumentu(void) {
    return code::kOk;
}
DF_EXPORT int32_t _dfDrukujTowaryZablokowane(void) {
    return code::kOk;
}

DF_EXPORT int32_t _dfRaportDobowy(void) {
    return traced(__func__, library().RaportDobowy());
}
DF_EXPORT int32_t _dfRaportyOkresoweDialog(void) {
    return traced(__func__, library().RaportyOkresoweDialog());
}
DF_EXPORT int32_t _dfWyplataZKasy(double amount) {
    return traced(__func__, library().WyplataZKasy(amount), amount);
}
DF_EXPORT int32_t _dfWplataDoKasy(double amount) {
    return traced(__func__, library().WplataDoKasy(amount), amount);
}
DF_EXPORT int32_t _dfLogowanieKasjera(DfText* cashierName, DfText* tillNumber) {
    return traced(__func__, library().LogowanieKasjera(cashierName, tillNumber), cashierName,
                  tillNumber);
}
DF_EXPORT int32_t _dfWylogowanieKasjera(DfText* cashierName, DfText* tillNumber) {
    return traced(__func__, library().WylogowanieKasjera(cashierName, tillNumber), cashierName,
                  tillNumber);
}
// The six rates arrive as separate doubles and go to the library in order A to F; all six are
// traced with the result.
DF_EXPORT int32_t _dfWyslijStawkiPodatkowe(double rateA, double rateB, double rateC, double rateD,
                                           double rateE, double rateF) {
    return traced(__func__,
                  library().WyslijStawkiPodatkowe(rateA, rateB, rateC, rateD, rateE, rateF), rateA,
                  rateB, rateC, rateD, rateE, rateF);
}

DF_EXPORT int32_t _dfPobierzStawkiPodatkowe(double* rateA, double* rateB, double* rateC,
                                            double* rateD, double* rateE, double* rateF,
                                            double* rateG) {
    return traced(__func__,
                  library().PobierzStawkiPodatkowe(rateA, rateB, rateC, rateD, rateE, rateF, rateG),
                  rateA, rateB, rateC, rateD, rateE, rateF, rateG);
}
// Date and time come from one library call. nullptr marks the parts the caller did not ask for, as
// in the two entries below.
DF_EXPORT int32_t _dfPobierzDate(int32_t* year, int32_t* month, int32_t* day) {
    return traced(__func__, library().PobierzDateICzas(year, month, day, nullptr, nullptr), year,
                  month, day);
}
DF_EXPORT int32_t _dfPobierzCzas(int32_t* hour, int32_t* minute) {
    return traced(__func__, library().PobierzDateICzas(nullptr, nullptr, nullptr, hour, minute),
                  hour, minute);
}
DF_EXPORT int32_t _dfPobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                      int32_t* minute) {
    return traced(__func__, library().PobierzDateICzas(year, month, day, hour, minute), year, month,
                  day, hour, minute);
}
DF_EXPORT int32_t _dfWersjaDrukarki(DfText* printerType, DfText* version) {
    return traced(__func__, library().WersjaDrukarki(printerType, version), printerType, version);
}
DF_EXPORT int32_t _dfNumerUnikatowy(DfText* uniqueNumber) {
    return traced(__func__, library().NumerUnikatowy(uniqueNumber), uniqueNumber);
}
DF_EXPORT int32_t _dfNumerOstatniegoParagonu(DfText* receiptNumber) {
    return traced(__func__, library().NumerOstatniegoParagonu(receiptNumber), receiptNumber);
}
// The argument is ignored and the result goes back untraced; library() still writes its entry line
// when tracing is on.
DF_EXPORT int32_t _dfNumerStanowiska(DfText*) {
    return library().ZeroWithDriver();
}
DF_EXPORT int32_t _dfKodObslugujacego(DfText*) {
    return library().ZeroWithDriver();
}
DF_EXPORT void _dfZwrocNazweDrukarki(DfText* name) {
    library().ZwrocNazweDrukarki(name);
}
// Like the earlier entries that answer kOk, these two never reach the library state.
DF_EXPORT int32_t _dfWyswietlZegarNaWyswietlaczu(void) {
    return code::kOk;
}
DF_EXPORT int32_t _dfPrzestawCzas(int32_t) {
    return code::kOk;
}
DF_EXPORT int32_t _dfWyswietlNapisNaWyswietlaczu(DfText text) {
    return traced(__func__, library().WyswietlNapisNaWyswietlaczu(text), text);
}
DF_EXPORT int32_t _dfWyswietlKwoteNaWyswietlaczu(double amount) {
    return traced(__func__, library().WyswietlKwoteNaWyswietlaczu(amount), amount);
}
DF_EXPORT int32_t _dfWyswietlacz(int32_t, DfText, int32_t) {
    return library().ZeroWithDriver();
}
// The drawer number is ignored and the result is not traced.
DF_EXPORT int32_t _dfOtworzSzuflade(int32_t) {
    return library().OtworzSzuflade();
}
DF_EXPORT void _dfBell(void) {
    library().Bell();
}
DF_EXPORT void _dfPobierzInformacjeKasowe(int32_t) {
    library().PobierzInformacjeKasowe();
}
DF_EXPORT int32_t _dfPobierzRaportyDobowe(TDailyTotals* totals, double day) {
    return traced(__func__, library().PobierzRaportyDobowe(totals, day), totals, day);
}

DF_EXPORT int32_t _dfSTAN_DRUKARKI(DfText*) {
    return library().ZeroWithDriver();
}
DF_EXPORT void _dfBajtyStatusu(DfText kind) {
    library().BajtyStatusu(kind);
}
DF_EXPORT void _dfOpisBledu(DfText* description, int32_t code) {
    library().OpisBledu(description, code);
}
DF_EXPORT int32_t _dfOpcje(void) {
    return traced(__func__, library().Opcje());
}
