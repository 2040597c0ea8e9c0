// The service binding: the driver library that dfZaladujSterownik loads and
// its entry points, bound once at the load (the library cannot change while
// it is loaded, so this is what a lookup at every call would find).
#pragma once

#include <cstdint>
#include <string>

#include "manager/entry_table.h"

namespace ledgix {

class ServiceBinding {
  public:
    // The local dfZaladujSterownik: 0 or the result of opening the port, or
    // 201 to 205, 207. An empty directory means the host program's
    // "drukfisk/" directory.
    int32_t load(const std::string& directory);
    // Frees the driver library (when one is loaded).
    void unload();
    bool loaded() const;
    // The loaded driver's entry points; every slot is empty without a driver.
    EntryTable entries() const;
    // The directory of the last local load, ending in '/'; empty before.
    std::string loadDirectory() const;
};

// The process's one service binding.
ServiceBinding& serviceBinding();

}  // namespace ledgix
