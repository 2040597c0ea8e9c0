/* The entry points a printer driver library exports (names beginning with _df):
 * one list, LEDGIX_ENTRY_POINTS, from which the declarations below, the
 * manager's binding tables and the tests' bindings are all made, so that a
 * name and its C type are written once.
 *
 * Argument kinds: DfText is a counted text by value, DfText* a text variable
 * the callee replaces (or only reads where noted), int32_t* / double* are
 * variables the callee writes, flags are int32_t of which the low byte counts.
 * Entry points whose result is "not defined" return an int32_t nobody reads.
 *
 * Threads: a driver runs every entry point to its end on the calling thread
 * (its printer exchange included); the serial port's own thread only receives
 * bytes. Nothing in a driver serialises callers: a host that calls a driver
 * directly calls it from one thread at a time, and not while the manager is
 * inside a call to the same driver (the manager calls it under its export
 * lock, see manager/ledgix.h). */
#ifndef LEDGIX_ENTRY_POINTS_H
#define LEDGIX_ENTRY_POINTS_H

#include <stdint.h>

#include "contract/df_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Which libraries export an entry point: both drivers of this suite, the
   Optimus VIVO driver (kavrel) only, or none of them (names the manager binds
   for drivers of other suites). */
enum DfExportedBy { DF_BOTH_DRIVERS, DF_KAVREL_ONLY, DF_OTHER_DRIVERS };

/* X(result, name, parameters, slot, exported by): slot is the entry point's
   place (1 to 32) in the manager's test binding, 0 when it has none. */
#define LEDGIX_ENTRY_POINTS(X)                                                                   \
    /* Connection and driver object */                                                           \
    X(int32_t, _dfUstawBiezKatalogSterownika, (DfText directory), 15, DF_BOTH_DRIVERS)           \
    X(int32_t, _dfInicjujPort, (void), 5, DF_BOTH_DRIVERS)                                       \
    X(void, _dfZamknijPort, (void), 19, DF_BOTH_DRIVERS)                                         \
    /* Receipts */                                                                               \
    X(int32_t, _dfDrukujParagon, (DfDokument * receipt), 4, DF_BOTH_DRIVERS)                     \
    X(int32_t, _dfAnulujParagon, (void), 3, DF_BOTH_DRIVERS)                                     \
    X(int32_t, _dfPonowDrukowanieDokumentu, (void), 11, DF_BOTH_DRIVERS)                         \
    X(int32_t, _dfDrukujTowaryZablokowane, (void), 2, DF_BOTH_DRIVERS)                           \
    /* Till operations; the four cash and cashier results are not defined,                       \
       the cashier texts are only read */                                                        \
    X(int32_t, _dfRaportDobowy, (void), 13, DF_BOTH_DRIVERS)                                     \
    X(int32_t, _dfRaportyOkresoweDialog, (void), 1, DF_BOTH_DRIVERS)                             \
    X(int32_t, _dfWyplataZKasy, (double amount), 0, DF_BOTH_DRIVERS)                             \
    X(int32_t, _dfWplataDoKasy, (double amount), 0, DF_BOTH_DRIVERS)                             \
    X(int32_t, _dfLogowanieKasjera, (DfText * cashierName, DfText * tillNumber), 0,              \
      DF_BOTH_DRIVERS)                                                                           \
    X(int32_t, _dfWylogowanieKasjera, (DfText * cashierName, DfText * tillNumber), 0,            \
      DF_BOTH_DRIVERS)                                                                           \
    X(int32_t, _dfWyslijStawkiPodatkowe,                                                         \
      (double rateA, double rateB, double rateC, double rateD, double rateE, double rateF), 16,  \
      DF_BOTH_DRIVERS)                                                                           \
    /* Device queries and accessories */                                                         \
    X(int32_t, _dfPobierzStawkiPodatkowe,                                                        \
      (double* rateA, double* rateB, double* rateC, double* rateD, double* rateE, double* rateF, \
       double* rateG),                                                                           \
      27, DF_BOTH_DRIVERS)                                                                       \
    X(int32_t, _dfPobierzDate, (int32_t * year, int32_t * month, int32_t * day), 12,             \
      DF_BOTH_DRIVERS)                                                                           \
    X(int32_t, _dfPobierzCzas, (int32_t * hour, int32_t * minute), 8, DF_BOTH_DRIVERS)           \
    X(int32_t, _dfPobierzDateICzas,                                                              \
      (int32_t * year, int32_t * month, int32_t * day, int32_t * hour, int32_t * minute), 26,    \
      DF_BOTH_DRIVERS)                                                                           \
    X(int32_t, _dfWersjaDrukarki, (DfText * printerType, DfText * version), 20, DF_BOTH_DRIVERS) \
    X(int32_t, _dfNumerUnikatowy, (DfText * uniqueNumber), 22, DF_BOTH_DRIVERS)                  \
    X(int32_t, _dfNumerOstatniegoParagonu, (DfText * receiptNumber), 23, DF_BOTH_DRIVERS)        \
    X(int32_t, _dfNumerStanowiska, (DfText * unused), 24, DF_BOTH_DRIVERS)                       \
    X(int32_t, _dfKodObslugujacego, (DfText * unused), 25, DF_BOTH_DRIVERS)                      \
    X(void, _dfZwrocNazweDrukarki, (DfText * name), 30, DF_BOTH_DRIVERS)                         \
    X(int32_t, _dfWyswietlZegarNaWyswietlaczu, (void), 17, DF_BOTH_DRIVERS)                      \
    X(int32_t, _dfPrzestawCzas, (int32_t ignored), 9, DF_BOTH_DRIVERS)                           \
    X(int32_t, _dfWyswietlNapisNaWyswietlaczu, (DfText text), 29, DF_BOTH_DRIVERS)               \
    X(int32_t, _dfWyswietlKwoteNaWyswietlaczu, (double amount), 0, DF_BOTH_DRIVERS)              \
    X(int32_t, _dfWyswietlacz, (int32_t ignored1, DfText ignored2, int32_t ignored3), 18,        \
      DF_BOTH_DRIVERS)                                                                           \
    X(int32_t, _dfOtworzSzuflade, (int32_t ignored), 0, DF_BOTH_DRIVERS)                         \
    X(void, _dfBell, (void), 0, DF_BOTH_DRIVERS)                                                 \
    X(void, _dfPobierzInformacjeKasowe, (int32_t ignored), 0, DF_BOTH_DRIVERS)                   \
    X(int32_t, _dfPobierzRaportyDobowe, (TDailyTotals * totals, double day), 0, DF_BOTH_DRIVERS) \
    /* Status and errors */                                                                      \
    X(int32_t, _dfSTAN_DRUKARKI, (DfText * unused), 14, DF_BOTH_DRIVERS)                         \
    X(void, _dfBajtyStatusu, (DfText kind), 0, DF_BOTH_DRIVERS)                                  \
    X(void, _dfOpisBledu, (DfText * description, int32_t code), 7, DF_BOTH_DRIVERS)              \
    X(int32_t, _dfSprawdzStatusyDrukarki, (void), 28, DF_KAVREL_ONLY)                            \
    /* Dialogs; the result of _dfOpcje is not defined */                                         \
    X(int32_t, _dfOpcje, (void), 31, DF_BOTH_DRIVERS)                                            \
    /* Bound or called by the manager for drivers of other suites. The first                     \
       two are only bound, never called: their arguments are not known */                        \
    X(int32_t, _dfOpcjeDrukarkiDialog, (void), 6, DF_OTHER_DRIVERS)                              \
    X(int32_t, _dfPobierzNumerParagonu, (void), 10, DF_OTHER_DRIVERS)                            \
    X(int32_t, _dfZdalneWylaczenieDrukarki, (void), 21, DF_OTHER_DRIVERS)                        \
    X(int32_t, _dfOdczytajNumerDrukarki, (DfText * number), 32, DF_OTHER_DRIVERS)                \
    X(int32_t, _dfRaportOkresowySumaryczny,                                                      \
      (int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear, int32_t toMonth,    \
       int32_t toDay),                                                                           \
      0, DF_OTHER_DRIVERS)                                                                       \
    X(int32_t, _dfRaportOkresowySzczegolowy,                                                     \
      (int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear, int32_t toMonth,    \
       int32_t toDay),                                                                           \
      0, DF_OTHER_DRIVERS)

#define LEDGIX_DECLARE_ENTRY_POINT(result, name, parameters, slot, exportedBy) \
    result name parameters;
LEDGIX_ENTRY_POINTS(LEDGIX_DECLARE_ENTRY_POINT)
#undef LEDGIX_DECLARE_ENTRY_POINT

#ifdef __cplusplus
}
#endif

#endif /* LEDGIX_ENTRY_POINTS_H */
