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

DriverLibrary& driverLibrary() {
    static DriverLibrary instance(libraryProfile());
    return instance;
}

}  // namespace driver

namespace {

namespace code = driver::code;

// The trace notes the entry point a call came in through (LEDGIX_TRACE).
driver::DriverLibrary& library(const char* entryPoint = __builtin_FUNCTION()) {
    if (platform::trace::enabled()) platform::trace::line(std::string("entry ") + entryPoint);
    return driver::driverLibrary();
}

__attribute__((constructor)) void onLoad() {
    try {
        driver::setUiModuleName(driver::libraryProfile().moduleName);
    } catch (...) {
    }
}

}  // namespace

DF_EXPORT int32_t _dfUstawBiezKatalogSterownika(DfText directory) {
    return library().UstawBiezKatalogSterownika(directory);
}
DF_EXPORT int32_t _dfInicjujPort(void) {
    return library().InicjujPort();
}
DF_EXPORT void _dfZamknijPort(void) {
    library().ZamknijPort();
}

DF_EXPORT int32_t _dfDrukujParagon(DfDokument* receipt) {
    return library().DrukujParagon(receipt);
}
DF_EXPORT int32_t _dfAnulujParagon(void) {
    return library().AnulujParagon();
}
DF_EXPORT int32_t _dfPonowDrukowanieDokumentu(void) {
    return code::kOk;
}
DF_EXPORT int32_t _dfDrukujTowaryZablokowane(void) {
    return code::kOk;
}

DF_EXPORT int32_t _dfRaportDobowy(void) {
    return library().RaportDobowy();
}
DF_EXPORT int32_t _dfRaportyOkresoweDialog(void) {
    return library().RaportyOkresoweDialog();
}
DF_EXPORT int32_t _dfWyplataZKasy(double amount) {
    return library().WyplataZKasy(amount);
}
DF_EXPORT int32_t _dfWplataDoKasy(double amount) {
    return library().WplataDoKasy(amount);
}
DF_EXPORT int32_t _dfLogowanieKasjera(DfText* cashierName, DfText* tillNumber) {
    return library().LogowanieKasjera(cashierName, tillNumber);
}
DF_EXPORT int32_t _dfWylogowanieKasjera(DfText* cashierName, DfText* tillNumber) {
    return library().WylogowanieKasjera(cashierName, tillNumber);
}
DF_EXPORT int32_t _dfWyslijStawkiPodatkowe(double rateA, double rateB, double rateC, double rateD,
                                           double rateE, double rateF) {
    return library().WyslijStawkiPodatkowe(rateA, rateB, rateC, rateD, rateE, rateF);
}

DF_EXPORT int32_t _dfPobierzStawkiPodatkowe(double* rateA, double* rateB, double* rateC,
                                            double* rateD, double* rateE, double* rateF,
                                            double* rateG) {
    return library().PobierzStawkiPodatkowe(rateA, rateB, rateC, rateD, rateE, rateF, rateG);
}
DF_EXPORT int32_t _dfPobierzDate(int32_t* year, int32_t* month, int32_t* day) {
    return library().PobierzDateICzas(year, month, day, nullptr, nullptr);
}
DF_EXPORT int32_t _dfPobierzCzas(int32_t* hour, int32_t* minute) {
    return library().PobierzDateICzas(nullptr, nullptr, nullptr, hour, minute);
}
DF_EXPORT int32_t _dfPobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                      int32_t* minute) {
    return library().PobierzDateICzas(year, month, day, hour, minute);
}
DF_EXPORT int32_t _dfWersjaDrukarki(DfText* printerType, DfText* version) {
    return library().WersjaDrukarki(printerType, version);
}
DF_EXPORT int32_t _dfNumerUnikatowy(DfText* uniqueNumber) {
    return library().NumerUnikatowy(uniqueNumber);
}
DF_EXPORT int32_t _dfNumerOstatniegoParagonu(DfText* receiptNumber) {
    return library().NumerOstatniegoParagonu(receiptNumber);
}
DF_EXPORT int32_t _dfNumerStanowiska(DfText*) {
    return library().ZeroWithDriver();
}
DF_EXPORT int32_t _dfKodObslugujacego(DfText*) {
    return library().ZeroWithDriver();
}
DF_EXPORT void _dfZwrocNazweDrukarki(DfText* name) {
    library().ZwrocNazweDrukarki(name);
}
DF_EXPORT int32_t _dfWyswietlZegarNaWyswietlaczu(void) {
    return code::kOk;
}
DF_EXPORT int32_t _dfPrzestawCzas(int32_t) {
    return code::kOk;
}
DF_EXPORT int32_t _dfWyswietlNapisNaWyswietlaczu(DfText text) {
    return library().WyswietlNapisNaWyswietlaczu(text);
}
DF_EXPORT int32_t _dfWyswietlKwoteNaWyswietlaczu(double amount) {
    return library().WyswietlKwoteNaWyswietlaczu(amount);
}
DF_EXPORT int32_t _dfWyswietlacz(int32_t, DfText, int32_t) {
    return library().ZeroWithDriver();
}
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
    return library().PobierzRaportyDobowe(totals, day);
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
    return library().Opcje();
}
