/*
 * Loads ledgix.so through platform::DynamicLibrary and fills LedgixApi with one function pointer
 * per export listed in LEDGIX_EXPORTS. It also works out where host tools look for the library and
 * for the driver directory, starting from the running program's own location.
 */
#include "tools/host/ledgix_api.h"

#include <cstdlib>
#include <system_error>

#include "platform/installed_program.h"

namespace host {

bool LedgixLibrary::load(const std::filesystem::path& path) {
    if (!library_.open(path)) {
        error_ = library_.errorText();
        return false;
    }
// Expands once per export, looking each symbol up by its own name. load stops at the first missing
// symbol and names it in error_.
#define LEDGIX_API_BIND(ret, name, params)                               \
    api_.name = reinterpret_cast<ret(*) params>(library_.symbol(#name)); \
    if (api_.name == nullptr) {                                          \
        error_ = path.string() + ": no export " #name;                   \
        return false;                                                    \
    }
    LEDGIX_EXPORTS(LEDGIX_API_BIND)
#undef LEDGIX_API_BIND
    return true;
}

LedgixLibrary& processLedgix() {
    // Allocates the library once and never deletes it, so no destructor runs at process exit.
    static LedgixLibrary* library = new LedgixLibrary;
    return *library;
}

std::string programDirectory() {
    std::error_code error;
    // Reads the executable's path from /proc/self/exe. If that link cannot be read, "./" is used
    // instead.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return exe.parent_path().string() + "/";
}

bool runsInstalled() {
    return platform::isInstalledProgramDirectory(programDirectory());
}

std::filesystem::path defaultLedgixPath() {
    std::filesystem::path beside = programDirectory() + "ledgix.so";
    std::error_code error;
    return std::filesystem::exists(beside, error) ? beside : std::filesystem::path("ledgix.so");
}

std::string defaultDriverDirectory() {
    std::string directory;
    if (const char* configured = std::getenv("LEDGIX_DIR"); configured && *configured)
        directory = configured;
    else if (runsInstalled())
        directory = LEDGIX_STATE_DIR;
    else
        directory = programDirectory() + "drukfisk";
    // Ensures the directory ends in '/', so "/var/x" becomes "/var/x/".
    if (directory.back() != '/') directory += '/';
    return directory;
}

}  // namespace host
