// The version note the suite's libraries carry (owner "Ledgix", type
// LEDGIX_VERSION_NOTE_TYPE, descriptor: the version text), read from a
// library loaded in this process.
#pragma once

#define LEDGIX_VERSION_NOTE_TYPE 1

#ifdef __cplusplus
#include <string>

namespace platform {

struct ModuleVersion {
    std::string path;     // the file the module was loaded from; empty when not found
    std::string version;  // empty when the module carries no version note
};

// The loaded module that holds `address` (any of its functions or data).
ModuleVersion moduleVersion(const void* address);

}  // namespace platform
#endif
