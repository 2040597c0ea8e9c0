// The driver's entry points as the manager binds them, made from the
// contract's one list (LEDGIX_ENTRY_POINTS):
// - EntryTable: one slot per entry point, typed as the contract declares it,
//   filled once when a library is loaded; a slot the library lacks is empty.
// - Backend: what the forwarded exports call, every entry point again but each
//   giving a result code. The local backend calls the loaded driver (an empty
//   slot gives 200, an entry point without a result 0); remote mode fills the
//   same table with calls to the terminal (manager/remote_mode.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "contract/entry_points.h"
#include "manager/error_tables.h"
#include "platform/dynamic_library.h"
#include "platform/trace.h"

namespace ledgix {

struct EntryTable {
#define LEDGIX_ENTRY_SLOT(result, name, parameters, slot, exportedBy) \
    decltype(&::name) name = nullptr;
    LEDGIX_ENTRY_POINTS(LEDGIX_ENTRY_SLOT)
#undef LEDGIX_ENTRY_SLOT
};

struct Backend {
#define LEDGIX_BACKEND_SLOT(result, name, parameters, slot, exportedBy) \
    int32_t(*name) parameters = nullptr;
    LEDGIX_ENTRY_POINTS(LEDGIX_BACKEND_SLOT)
#undef LEDGIX_BACKEND_SLOT
};

// One entry point of the list: its name, its place in the test binding
// (1 to 32, 0 for none) and how its address is stored into a table.
struct EntryRow {
    const char* name;
    int slot;
    void (*store)(EntryTable& table, void* address);
};
std::span<const EntryRow> entryRows();

// Every entry point of the list looked up by name in a loaded library.
EntryTable bindEntries(const platform::DynamicLibrary& library);

// Calls an entry point of a table: ifEmpty when its slot is empty, 0 for an
// entry point without a result, else its result. Named for the trace.
template <typename Result, typename... Parameters, typename... Args>
int32_t callEntry(int32_t ifEmpty, const char* name, Result (*entry)(Parameters...), Args... args) {
    if (entry == nullptr) return ifEmpty;
    if constexpr (std::is_void_v<Result>) {
        entry(args...);
        if (platform::trace::enabled()) platform::trace::returned(name, std::nullopt, args...);
        return 0;
    } else {
        Result result = entry(args...);
        if (platform::trace::enabled()) platform::trace::returned(name, result, args...);
        return result;
    }
}
// table.entry(...) through callEntry.
#define LEDGIX_CALL_ENTRY(ifEmpty, table, entry, ...) \
    ::ledgix::callEntry(ifEmpty, #entry, (table).entry __VA_OPT__(, ) __VA_ARGS__)

// The backend over the service binding's loaded driver.
const Backend& localBackend();

}  // namespace ledgix
