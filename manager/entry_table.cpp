/*
 * Builds, from the contract's entry-point list, one static row per entry point that can store a
 * raw address into its typed EntryTable slot. bindEntries walks those rows to fill a table from a
 * loaded library. localBackend builds a Backend once, and each of its members calls the matching
 * slot.
 */
#include "manager/entry_table.h"

#include "manager/service_binding.h"

namespace ledgix {

std::span<const EntryRow> entryRows() {
    static const EntryRow rows[] = {
#define LEDGIX_ENTRY_ROW(result, name, parameters, slot, exportedBy) \
    {#name, slot, [](EntryTable& table, void* address) {             \
         table.name = reinterpret_cast<decltype(&::name)>(address);  \
     }},
        LEDGIX_ENTRY_POINTS(LEDGIX_ENTRY_ROW)
#undef LEDGIX_ENTRY_ROW
    };
    return rows;
}

EntryTable bindEntries(const platform::DynamicLibrary& library) {
    EntryTable table;
    for (const EntryRow& row : entryRows()) row.store(table, library.symbol(row.name));
    return table;
}

const Backend& localBackend() {
    // Each member reads serviceBinding().entries() again on every call, so this backend, built
    // once, still reaches a driver loaded later. An empty slot gives kNoDriver.
    static const Backend backend = [] {
        Backend b;
#define LEDGIX_LOCAL_ENTRY(result, name, parameters, slot, exportedBy)                  \
    b.name = [](auto... args) {                                                         \
        return LEDGIX_CALL_ENTRY(kNoDriver, serviceBinding().entries(), name, args...); \
    };
        LEDGIX_ENTRY_POINTS(LEDGIX_LOCAL_ENTRY)
#undef LEDGIX_LOCAL_ENTRY
        return b;
    }();
    return backend;
}

}  // namespace ledgix
