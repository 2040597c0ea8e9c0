// The exports that only forward: each to the entry point of the same name with
// a leading underscore, in the loaded driver or, in remote mode, on the
// terminal (manager/dispatch.h).
#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/ledgix.h"

using ledgix::Backend;
using ledgix::forward;

// Each export below differs only in the Backend member it names and the arguments it passes on, in
// the export's own order and types. forward takes a member pointer rather than a function, so one
// name picks the slot from whichever backend serves the call. __func__ names the export for
// dispatch and the trace.
DF_EXPORT int32_t dfInicjujPort(void) {
    return forward(__func__, &Backend::_dfInicjujPort);
}
DF_EXPORT int32_t dfZamknijPort(void) {
    return forward(__func__, &Backend::_dfZamknijPort);
}
DF_EXPORT int32_t dfPonowDrukowanieDokumentu(void) {
    return forward(__func__, &Backend::_dfPonowDrukowanieDokumentu);
}
DF_EXPORT int32_t dfAnulujParagon(void) {
    return forward(__func__, &Backend::_dfAnulujParagon);
}
DF_EXPORT int32_t dfRaportDobowy(void) {
    return forward(__func__, &Backend::_dfRaportDobowy);
}
DF_EXPORT int32_t dfDrukujTowaryZablokowane(void) {
    return forward(__func__, &Backend::_dfDrukujTowaryZablokowane);
}
DF_EXPORT int32_t dfWyswietlZegarNaWyswietlaczu(void) {
    return forward(__func__, &Backend::_dfWyswietlZegarNaWyswietlaczu);
}
DF_EXPORT int32_t dfZdalneWylaczenieDrukarki(void) {
    return forward(__func__, &Backend::_dfZdalneWylaczenieDrukarki);
}
DF_EXPORT int32_t dfWyslijStawkiPodatkowe(double a, double b, double c, double d, double e,
                                          double f) {
    // The six rates go through by value, in order a to f, unchanged.
    return forward(__func__, &Backend::_dfWyslijStawkiPodatkowe, a, b, c, d, e, f);
}
DF_EXPORT int32_t dfPobierzCzas(int32_t* hour, int32_t* minute) {
    // The output pointers pass through as given. This export never writes through them itself;
    // only the called entry point does.
    return forward(__func__, &Backend::_dfPobierzCzas, hour, minute);
}
DF_EXPORT int32_t dfPrzestawCzas(int32_t minutes) {
    return forward(__func__, &Backend::_dfPrzestawCzas, minutes);
}
DF_EXPORT int32_t dfPobierzDate(int32_t* year, int32_t* month, int32_t* day) {
    return forward(__func__, &Backend::_dfPobierzDate, year, month, day);
}
DF_EXPORT int32_t dfWyswietlacz(int32_t code, DfText displayText, int32_t length) {
    // displayText and length are passed on as given, with no check of one against the other here.
    return forward(__func__, &Backend::_dfWyswietlacz, code, displayText, length);
}
DF_EXPORT int32_t dfSTAN_DRUKARKI(DfText* description) {
    // The description is filled by the called entry point, not by this export.
    return forward(__func__, &Backend::_dfSTAN_DRUKARKI, description);
}
DF_EXPORT int32_t dfWyswietlNapisNaWyswietlaczu(DfText displayText) {
    return forward(__func__, &Backend::_dfWyswietlNapisNaWyswietlaczu, displayText);
}
DF_EXPORT int32_t dfWyswietlKwoteNaWyswietlaczu(double amount) {
    return forward(__func__, &Backend::_dfWyswietlKwoteNaWyswietlaczu, amount);
}
DF_EXPORT int32_t dfOtworzSzuflade(int32_t drawer) {
    return forward(__func__, &Backend::_dfOtworzSzuflade, drawer);
}
DF_EXPORT int32_t dfNumerUnikatowy(DfText* number) {
    return forward(__func__, &Backend::_dfNumerUnikatowy, number);
}
DF_EXPORT int32_t dfNumerOstatniegoParagonu(DfText* number) {
    return forward(__func__, &Backend::_dfNumerOstatniegoParagonu, number);
}
DF_EXPORT int32_t dfNumerStanowiska(DfText* number) {
    return forward(__func__, &Backend::_dfNumerStanowiska, number);
}
DF_EXPORT int32_t dfKodObslugujacego(DfText* code) {
    return forward(__func__, &Backend::_dfKodObslugujacego, code);
}
DF_EXPORT int32_t dfWersjaDrukarki(DfText* type, DfText* version) {
    // Both text outputs go to one call, so type and version come from the same entry point.
    return forward(__func__, &Backend::_dfWersjaDrukarki, type, version);
}
// Never sent to a terminal.
DF_EXPORT int32_t dfPobierzRaportyDobowe(struct TDailyTotals* report, double date) {
    // forwardLocally is used instead of forward. The report struct is filled in place by the
    // loaded driver's _dfPobierzRaportyDobowe.
    return ledgix::forwardLocally(__func__, &Backend::_dfPobierzRaportyDobowe, report, date);
}
