/* The C types that cross the boundary between a host, the manager ledgix.so and
 * the driver libraries: the counted text, the receipt document and the
 * daily-totals record. Declared here only; every other header includes this.
 */
#ifndef LEDGIX_DF_TYPES_H
#define LEDGIX_DF_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A counted text (Windows-1250): points at the first byte of a zero-ended
 * array preceded by a 32-bit reference count and a 32-bit length; NULL is the
 * empty text. Made with dfUtworzTekst, released with dfZwolnijTekst. */
typedef char* DfText;

/* The receipt document: an in-memory ini document that the host fills
 * (dfUtworzDokument, dfUstawWDokumencie) and a driver only reads, through the
 * table of operations it begins with, so that a driver reads a document
 * without linking the library that made it. */
typedef struct DfDokument DfDokument;

typedef struct DfDokumentOps {
    /* Each returns the value of key in section, or the default when absent.
       The text result is a new counted text (refcount 1) the caller releases. */
    DfText (*readString)(const DfDokument* doc, const char* section, const char* key,
                         const char* defaultValue);
    int32_t (*readInteger)(const DfDokument* doc, const char* section, const char* key,
                           int32_t defaultValue);
    /* A number written with the process's decimal separator. */
    double (*readFloat)(const DfDokument* doc, const char* section, const char* key,
                        double defaultValue);
} DfDokumentOps;

struct DfDokument {
    const DfDokumentOps* ops;
};

/* The caller-owned record of dfPobierzRaportyDobowe / _dfPobierzRaportyDobowe:
   the daily reports of one day summed. 152 bytes; the padding is never
   written by a driver. */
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
#define LEDGIX_STATIC_ASSERT static_assert
#else
#define LEDGIX_STATIC_ASSERT _Static_assert
#endif
LEDGIX_STATIC_ASSERT(offsetof(TDailyTotals, RatePercent) == 0, "TDailyTotals layout");
LEDGIX_STATIC_ASSERT(offsetof(TDailyTotals, Found) == 56, "TDailyTotals layout");
LEDGIX_STATIC_ASSERT(offsetof(TDailyTotals, ReportTime) == 64, "TDailyTotals layout");
LEDGIX_STATIC_ASSERT(offsetof(TDailyTotals, Counters) == 72, "TDailyTotals layout");
LEDGIX_STATIC_ASSERT(offsetof(TDailyTotals, Totals) == 88, "TDailyTotals layout");
LEDGIX_STATIC_ASSERT(sizeof(TDailyTotals) == 152, "TDailyTotals layout");
#undef LEDGIX_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* LEDGIX_DF_TYPES_H */
