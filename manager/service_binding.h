// The service binding: the driver library that dfZaladujSterownik loads and
// every export looks its entry point up in, by name, at the moment of the call.
#pragma once

#include <cstdint>
#include <string>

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
    // The entry point, or nullptr when no driver is loaded or it lacks it.
    void* lookup(const char* entryName) const;
    // The directory of the last local load, ending in '/'; empty before.
    std::string loadDirectory() const;
};

// The process's one service binding.
ServiceBinding& serviceBinding();

}  // namespace ledgix
