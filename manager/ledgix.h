/* The exports of the driver manager ledgix.so, for host programs written in C
 * or C++. Hosts either link ledgix.so or load it at run time; LEDGIX_EXPORTS
 * lists every export once (return type, name, parameters) so that a loader can
 * bind them all by name.
 *
 * Texts are counted texts (Windows-1250); a text variable (DfText *) is
 * replaced by the callee and released by the caller with dfZwolnijTekst.
 *
 * Threads: a host may call any export from any thread. The manager runs one
 * export at a time: a call from a second thread waits until the first has
 * returned, and a call that waits for the printer or the terminal holds the
 * others up for that long. A call made on the same thread from inside
 * another (from the event loop of a dialog the first call shows) runs at
 * once; in remote mode, from inside the wait prompt, it answers 101.
 * Texts and documents are not locked: a thread must not change one while
 * another passes it to an export. The driver's entry points (_df...,
 * contract/entry_points.h) are for one thread at a time. */
#ifndef LEDGIX_H
#define LEDGIX_H

#include <stdint.h>

#include "contract/df_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* X(return type, name, parameter list) */
#define LEDGIX_EXPORTS(X)                                                               \
    X(DfText, dfUtworzTekst, (const char* bytes, int32_t length))                       \
    X(void, dfZwolnijTekst, (DfText text))                                              \
    X(DfDokument*, dfUtworzDokument, (void))                                            \
    X(int32_t, dfWczytajDokument, (DfDokument * doc, const char* iniText))              \
    X(void, dfUstawWDokumencie,                                                         \
      (DfDokument * doc, const char* section, const char* key, const char* value))      \
    X(void, dfZwolnijDokument, (DfDokument * doc))                                      \
    X(int32_t, dfZaladujSterownik, (DfText directory))                                  \
    X(int32_t, dfZwolnijSterownik, (void))                                              \
    X(int32_t, dfInicjujPort, (void))                                                   \
    X(int32_t, dfZamknijPort, (void))                                                   \
    X(int32_t, dfDrukujParagon, (DfDokument * receipt, double date, int32_t checkDate)) \
    X(int32_t, dfPonowDrukowanieDokumentu, (void))                                      \
    X(int32_t, dfAnulujParagon, (void))                                                 \
    X(int32_t, dfRaportDobowy, (void))                                                  \
    X(int32_t, dfDrukujTowaryZablokowane, (void))                                       \
    X(int32_t, dfWyslijStawkiPodatkowe,                                                 \
      (double a, double b, double c, double d, double e, double f))                     \
    X(int32_t, dfWyswietlZegarNaWyswietlaczu, (void))                                   \
    X(int32_t, dfPobierzCzas, (int32_t * hour, int32_t * minute))                       \
    X(int32_t, dfPrzestawCzas, (int32_t minutes))                                       \
    X(int32_t, dfPobierzDate, (int32_t * year, int32_t * month, int32_t * day))         \
    X(int32_t, dfWyswietlacz, (int32_t code, DfText text, int32_t length))              \
    X(int32_t, dfSTAN_DRUKARKI, (DfText * description))                                 \
    X(void, dfOpisBledu, (DfText * description, int32_t code))                          \
    X(int32_t, dfWyswietlNapisNaWyswietlaczu, (DfText text))                            \
    X(int32_t, dfWyswietlKwoteNaWyswietlaczu, (double amount))                          \
    X(int32_t, dfOtworzSzuflade, (int32_t drawer))                                      \
    X(int32_t, dfNumerUnikatowy, (DfText * number))                                     \
    X(int32_t, dfNumerOstatniegoParagonu, (DfText * number))                            \
    X(int32_t, dfNumerStanowiska, (DfText * number))                                    \
    X(int32_t, dfKodObslugujacego, (DfText * code))                                     \
    X(int32_t, dfWersjaDrukarki, (DfText * type, DfText * version))                     \
    X(int32_t, dfZdalneWylaczenieDrukarki, (void))                                      \
    X(int32_t, dfRaportFiskalnyOkresowy, (void))                                        \
    X(int32_t, dfOpcjeDrukarek, (void))                                                 \
    X(int32_t, dfOpcjeAktywnejDrukarki, (void))                                         \
    X(uint8_t, dfOpcjeDrukarek2, (int32_t forceDialog))                                 \
    X(int32_t, dfPobierzRaportyDobowe, (struct TDailyTotals * report, double date))     \
    X(int32_t, dfUstawIPTerminala, (DfText address))

#define LEDGIX_DECLARE_EXPORT(ret, name, params) \
    __attribute__((visibility("default"))) ret name params;
LEDGIX_EXPORTS(LEDGIX_DECLARE_EXPORT)
#undef LEDGIX_DECLARE_EXPORT

#ifdef __cplusplus
}
#endif

#endif /* LEDGIX_H */
