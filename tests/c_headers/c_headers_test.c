/* The public headers as a C host sees them: both lists expand, every name has
 * a C type, and the daily-totals record is complete with its fixed layout. */
#include <stddef.h>
#include <stdio.h>

#include "contract/entry_points.h"
#include "manager/ledgix.h"

/* One pointer type per export and per entry point: a declaration C cannot
   read would not compile here. */
#define EXPORT_POINTER(result, name, parameters) typedef result(*name##_pointer) parameters;
LEDGIX_EXPORTS(EXPORT_POINTER)
#define ENTRY_POINTER(result, name, parameters, slot, exportedBy) \
    typedef result(*name##_pointer) parameters;
LEDGIX_ENTRY_POINTS(ENTRY_POINTER)

static int failures = 0;

static void expect(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    TDailyTotals totals = {{0}, 0, {0}, 0, {0}, 0, {0}};
    dfPobierzRaportyDobowe_pointer fill = NULL;
    _dfPobierzRaportyDobowe_pointer entryFill = NULL;
    DfDokumentOps ops = {NULL, NULL, NULL};
    DfDokument document = {&ops};

    expect(sizeof totals == 152, "TDailyTotals is 152 bytes");
    expect(offsetof(TDailyTotals, Found) == 56, "Found at 56");
    expect(offsetof(TDailyTotals, ReportTime) == 64, "ReportTime at 64");
    expect(offsetof(TDailyTotals, Counters) == 72, "Counters at 72");
    expect(offsetof(TDailyTotals, Totals) == 88, "Totals at 88");
    expect(sizeof totals.Totals / sizeof totals.Totals[0] == 8, "eight totals");
    expect(fill == NULL && entryFill == NULL, "pointer types of the record's calls");
    expect(document.ops == &ops, "a document begins with its operations");
    return failures == 0 ? 0 : 1;
}
