/* A host program in C: loads ledgix.so, loads the active printer's driver from
 * a "drukfisk" directory and prints one receipt.
 *
 *   print_receipt [LEDGIX.SO [DRUKFISK-DIR]]
 *
 * Texts passed to ledgix are Windows-1250; this file writes the Polish
 * letters as escapes. Exit code: the result code (0 printed). */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

/* DfText points at the text's bytes, and host_text.h reads the length from the int32 stored just
   before them. Such texts are therefore made by dfUtworzTekst and released through dfZwolnijTekst. */
typedef char* DfText; /* counted text */
typedef struct DfDokument DfDokument;

typedef DfText (*UtworzTekst)(const char* bytes, int32_t length);
typedef void (*ZwolnijTekst)(DfText text);
typedef DfDokument* (*UtworzDokument)(void);
typedef void (*UstawWDokumencie)(DfDokument*, const char* section, const char* key,
                                 const char* value);
typedef void (*ZwolnijDokument)(DfDokument*);
typedef int32_t (*ZaladujSterownik)(DfText directory);
typedef int32_t (*NoArgs)(void);
typedef int32_t (*DrukujParagon)(DfDokument* receipt, double date, int32_t checkDate);
typedef void (*OpisBledu)(DfText* description, int32_t code);

/* Now as the suite passes dates: days since 30 December 1899, local time. */
static double now_as_date(void) {
    /* Adding tm_gmtoff turns seconds since the Unix epoch into local seconds. 25569 is the day
       count of 1 January 1970 from 30 December 1899, so midnight of that day at offset zero reads
       25569.0 and noon reads 25569.5. */
    time_t t = time(NULL);
    struct tm local;
    localtime_r(&t, &local);
    return (double)(t + local.tm_gmtoff) / 86400.0 + 25569.0;
}

/* Prints the missing export's name and returns null. main tries all ten lookups before testing
   them together, so every missing name is reported before it exits with 1. */
static void* need(void* library, const char* name) {
    void* p = dlsym(library, name);
    if (p == NULL) fprintf(stderr, "ledgix.so has no %s\n", name);
    return p;
}

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "./ledgix.so";
    const char* dir = argc > 2 ? argv[2] : "./drukfisk/";
    void* ledgix = dlopen(path, RTLD_NOW);
    if (ledgix == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    UtworzTekst utworzTekst = (UtworzTekst)need(ledgix, "dfUtworzTekst");
    ZwolnijTekst zwolnijTekst = (ZwolnijTekst)need(ledgix, "dfZwolnijTekst");
    UtworzDokument utworzDokument = (UtworzDokument)need(ledgix, "dfUtworzDokument");
    UstawWDokumencie ustaw = (UstawWDokumencie)need(ledgix, "dfUstawWDokumencie");
    ZwolnijDokument zwolnijDokument = (ZwolnijDokument)need(ledgix, "dfZwolnijDokument");
    ZaladujSterownik zaladuj = (ZaladujSterownik)need(ledgix, "dfZaladujSterownik");
    NoArgs zamknijPort = (NoArgs)need(ledgix, "dfZamknijPort");
    NoArgs zwolnij = (NoArgs)need(ledgix, "dfZwolnijSterownik");
    DrukujParagon drukuj = (DrukujParagon)need(ledgix, "dfDrukujParagon");
    OpisBledu opisBledu = (OpisBledu)need(ledgix, "dfOpisBledu");
    if (!utworzTekst || !zwolnijTekst || !utworzDokument || !ustaw || !zwolnijDokument ||
        !zaladuj || !zamknijPort || !zwolnij || !drukuj || !opisBledu)
        return 1;

    /* Passes the directory as a counted text made by the library and releases it as soon as the
       load returns. */
    DfText directory = utworzTekst(dir, (int32_t)strlen(dir));
    int32_t rc = zaladuj(directory);
    zwolnijTekst(directory);

    /* Builds and prints a receipt only after a successful load. Otherwise rc keeps the load's code
       for the report below. */
    if (rc == 0) {
        DfDokument* receipt = utworzDokument();
        /* SUMA 12.48 is the sum of both lines' WART values: 6.98 (2 × 3.49) plus 5.50. In STOPKA,
           RESZTA 7.52 is ZAPLACONO 20.00 less that sum. */
        ustaw(receipt, "NAGLOWEK", "SUMA", "12.48");
        ustaw(receipt, "1", "TOWAR", "Mleko 3,2% 1l");
        ustaw(receipt, "1", "VAT_NR", "4");
        ustaw(receipt, "1", "CENA", "3.49");
        ustaw(receipt, "1", "ILOSC", "2");
        ustaw(receipt, "1", "WART", "6.98");
        ustaw(receipt, "2", "TOWAR", "Ser \xBF\xF3\xB3ty"); /* "Ser żółty" */
        ustaw(receipt, "2", "VAT_NR", "3");
        ustaw(receipt, "2", "CENA", "5.50");
        ustaw(receipt, "2", "ILOSC", "1");
        ustaw(receipt, "2", "WART", "5.50");
        ustaw(receipt, "P1", "KWOTA PLATN", "12.48");
        ustaw(receipt, "P1", "TYP PLATN", "0");
        ustaw(receipt, "P1", "NAZWA PLATN", "Got\xF3wka");
        ustaw(receipt, "STOPKA", "ZAPLACONO", "20.00");
        ustaw(receipt, "STOPKA", "RESZTA", "7.52");
        ustaw(receipt, "STOPKA", "NUMER", "C/1");
        /* Passes the current local time as the date, with checkDate set to 1. */
        rc = drukuj(receipt, now_as_date(), 1);
        zwolnijDokument(receipt);
    }

    if (rc == 0) {
        printf("receipt printed\n");
    } else {
        DfText description = NULL;
        /* opisBledu stores a library-made text in description, which is printed and then released
           through dfZwolnijTekst. */
        opisBledu(&description, rc);
        /* The text is Windows-1250. */
        fprintf(stderr, "error %d: %s\n", (int)rc, description ? description : "");
        zwolnijTekst(description);
    }
    /* Closes the port and releases the driver whether or not loading or printing succeeded. The
       exit code then clamps rc into 1..255, so 300 becomes 255, -2 becomes 1 and 101 stays 101. */
    zamknijPort();
    zwolnij();
    /* ledgix.so stays loaded until the process ends, as hosts keep it. */
    return rc == 0 ? 0 : (rc < 1 ? 1 : rc > 255 ? 255 : rc);
}
