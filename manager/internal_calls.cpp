/*
 * Forwards the manager dialogs' requests to the loaded driver. Most calls go through
 * localBackend(), passing their arguments unchanged. Integer tax rates instead go through the
 * bound entry table, whose entry is recast to a six-pointer signature.
 */
#include "manager/internal_calls.h"

#include "manager/entry_table.h"
#include "manager/service_binding.h"
#include "platform/counted_text.h"

namespace ledgix::internal {

int32_t printerName(std::string& name) {
    DfText value = nullptr;
    int32_t rc = localBackend()._dfZwrocNazweDrukarki(&value);
    // The name is assigned only on success; on any other code the caller's string keeps its old
    // value.
    if (rc == 0) name = platform::text::str(value);
    // Released on every path, failure included, so a text the driver returned is never leaked.
    platform::text::release(value);
    return rc;
}

int32_t taxRatesInteger(int32_t (&rates)[6]) {
    // Drivers of six integer rates export the name with this other type.
    using SixIntegerRates = int32_t (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);
    // The table types this entry as the seven-real form; casting through a plain function pointer
    // lets the same address be called as six integer pointers.
    const auto entry = reinterpret_cast<SixIntegerRates>(
        reinterpret_cast<void (*)()>(serviceBinding().entries()._dfPobierzStawkiPodatkowe));
    // This call goes through callEntry with the entry's name, not localBackend(), whose member has
    // the seven-real type.
    return callEntry(kNoDriver, "_dfPobierzStawkiPodatkowe", entry, &rates[0], &rates[1], &rates[2],
                     &rates[3], &rates[4], &rates[5]);
}

int32_t taxRatesReal(double (&rates)[7]) {
    return localBackend()._dfPobierzStawkiPodatkowe(&rates[0], &rates[1], &rates[2], &rates[3],
                                                    &rates[4], &rates[5], &rates[6]);
}

int32_t periodicReportSummary(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                              int32_t toMonth, int32_t toDay) {
    // The two dates go to the driver as six separate year, month and day fields, unchanged.
    return localBackend()._dfRaportOkresowySumaryczny(fromYear, fromMonth, fromDay, toYear, toMonth,
                                                      toDay);
}

int32_t periodicReportDetailed(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                               int32_t toMonth, int32_t toDay) {
    return localBackend()._dfRaportOkresowySzczegolowy(fromYear, fromMonth, fromDay, toYear,
                                                       toMonth, toDay);
}

}  // namespace ledgix::internal
