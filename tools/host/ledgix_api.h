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

// ledgix.so beside the running program when it is there; otherwise the bare
// name, which the program's run path resolves to the installed module
// directory (lib/<multiarch>/ledgix/).
std::filesystem::path defaultLedgixPath();
// The directory of the running program, ending in '/'.
std::string programDirectory();
// True when the running program is the one installed in the system's program
// directory.
bool runsInstalled();
// The "drukfisk" directory a host tool uses when none is given: $LEDGIX_DIR
// when set; else the system's state directory (LEDGIX_STATE_DIR) for an
// installed program; else drukfisk/ beside the program. Ends in '/'.
std::string defaultDriverDirectory();

}  // namespace host

// The default directory as the programs' --help says it.
#define LEDGIX_DEFAULT_DIR_TEXT(program)                                            \
    "(default: $LEDGIX_DIR; else " LEDGIX_STATE_DIR "/ for the installed\n" program \
    "; else drukfisk/ beside " program ")"

namespace host {}  // namespace host
