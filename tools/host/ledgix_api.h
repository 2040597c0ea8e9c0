// ledgix.so loaded at run time: every export bound by name.
#pragma once

#include <filesystem>
#include <string>

#include "manager/ledgix.h"
#include "platform/dynamic_library.h"

namespace host {

struct LedgixApi {
#define LEDGIX_API_MEMBER(ret, name, params) ret(*name) params = nullptr;
    LEDGIX_EXPORTS(LEDGIX_API_MEMBER)
#undef LEDGIX_API_MEMBER
};

class LedgixLibrary {
  public:
    // Loads the library and binds every export; false with a message in
    // error() when the file does not load or lacks an export.
    bool load(const std::filesystem::path& path);
    const LedgixApi& api() const { return api_; }
    const std::string& error() const { return error_; }

  private:
    platform::DynamicLibrary library_;
    LedgixApi api_;
    std::string error_;
};

// The process's one LedgixLibrary (never unloaded).
LedgixLibrary& processLedgix();

// ledgix.so beside the running program.
std::filesystem::path defaultLedgixPath();
// The directory of the running program, ending in '/'.
std::string programDirectory();

}  // namespace host
