// The entry points every printer driver library exports (names beginning with
// _df) and the records they share with the manager. C declarations: the
// manager binds these names at run time, hosts may call some directly.
//
// Argument kinds: DfText is a counted text by value, DfText* a text variable
// the callee replaces (or only reads where noted), int32_t* / double* are
// variables the callee writes, flags are int32_t of which the low byte counts.
// Entry points whose result is "not defined" return an int32_t nobody reads.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef char* DfText;
typedef struct DfDokument DfDokument;

/* The caller-owned record of _dfPobierzRaportyDobowe: the daily reports of one
   day summed. 152 bytes; the padding is never written by a driver. */
typedef struct TDailyTotals {
    double RatePercent[7]; /* VAT rates A to G in percent */
    uint8_t Found;         /* 1 when at least one daily report of the day was read */
    uint8_t Padding1[7];
    double ReportTime;   /* date-time of the last daily report read */
    int32_t Counters[3]; /* sums of the three integer fields of the reports */
    int32_t Padding2;
    double Totals[8]; /* sums of the eight amount fields of the reports */
} TDailyTotals;

#ifdef __cplusplus
static_assert(offsetof(TDailyTotals, RatePercent) == 0, "TDailyTotals layout");
static_assert(offsetof(TDailyTotals, Found) == 56, "TDailyTotals layout");
static_assert(offsetof(TDailyTotals, ReportTime) == 64, "TDailyTotals layout");
static_assert(offsetof(TDailyTotals, Counters) == 72, "TDailyTotals layout");
static_assert(offsetof(TDailyTotals, Totals) == 88, "TDailyTotals layout");
static_assert(sizeof(TDailyTotals) == 152, "TDailyTotals layout");
#else
_Static_assert(offsetof(TDailyTotals, Found) == 56, "TDailyTotals layout");
_Static_assert(offsetof(TDailyTotals, ReportTime) == 64, "TDailyTotals layout");
_Static_assert(offsetof(TDailyTotals, Counters) == 72, "TDailyTotals layout");
_Static_assert(offsetof(TDailyTotals, Totals) == 88, "TDailyTotals layout");
_Static_assert(sizeof(TDailyTotals) == 152, "TDailyTotals layout");
#endif

/* Connection and driver object */
int32_t _dfUstawBiezKatalogSterownika(DfText directory);
int32_t _dfInicjujPort(void);
void _dfZamknijPort(void);

/* Receipts */
int32_t _dfDrukujParagon(DfDokument* receipt);
int32_t _dfAnulujParagon(void);
int32_t _dfPonowDrukowanieDokumentu(void);
int32_t _dfDrukujTowaryZablokowane(void);

/* Till operations */
int32_t _dfRaportDobowy(void);
int32_t _dfRaportyOkresoweDialog(void);
int32_t _dfWyplataZKasy(double amount);                                 /* result not defined */
int32_t _dfWplataDoKasy(double amount);                                 /* result not defined */
int32_t _dfLogowanieKasjera(DfText* cashierName, DfText* tillNumber);   /* read; not defined */
int32_t _dfWylogowanieKasjera(DfText* cashierName, DfText* tillNumber); /* read; not defined */
int32_t _dfWyslijStawkiPodatkowe(double rateA, double rateB, double rateC, double rateD,
                                 double rateE, double rateF);

/* Device queries and accessories */
int32_t _dfPobierzStawkiPodatkowe(double* rateA, double* rateB, double* rateC, double* rateD,
                                  double* rateE, double* rateF, double* rateG);
int32_t _dfPobierzDate(int32_t* year, int32_t* month, int32_t* day);
int32_t _dfPobierzCzas(int32_t* hour, int32_t* minute);
int32_t _dfPobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                            int32_t* minute);
int32_t _dfWersjaDrukarki(DfText* printerType, DfText* version);
int32_t _dfNumerUnikatowy(DfText* uniqueNumber);
int32_t _dfNumerOstatniegoParagonu(DfText* receiptNumber);
int32_t _dfNumerStanowiska(DfText* unused);
int32_t _dfKodObslugujacego(DfText* unused);
void _dfZwrocNazweDrukarki(DfText* name);
int32_t _dfWyswietlZegarNaWyswietlaczu(void);
int32_t _dfPrzestawCzas(int32_t ignored);
int32_t _dfWyswietlNapisNaWyswietlaczu(DfText text);
int32_t _dfWyswietlKwoteNaWyswietlaczu(double amount);
int32_t _dfWyswietlacz(int32_t ignored1, DfText ignored2, int32_t ignored3);
int32_t _dfOtworzSzuflade(int32_t ignored);
void _dfBell(void);
void _dfPobierzInformacjeKasowe(int32_t ignored);
int32_t _dfPobierzRaportyDobowe(TDailyTotals* totals, double day);

/* Status and errors */
int32_t _dfSTAN_DRUKARKI(DfText* unused);
void _dfBajtyStatusu(DfText kind);
void _dfOpisBledu(DfText* description, int32_t code);
int32_t _dfSprawdzStatusyDrukarki(void); /* kavrel only */

/* Dialogs */
int32_t _dfOpcje(void); /* result not defined */

#ifdef __cplusplus
}
#endif
