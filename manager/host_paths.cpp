/*
 * Resolves the manager's default locations: the executable's directory from the /proc/self/exe
 * link, the driver directory from LEDGIX_DIR or a drukfisk subdirectory, and ledgix.ini inside it;
 * the directories returned end in '/'.
 */
#include "manager/host_paths.h"

#include <cstdlib>
#include <system_error>

namespace ledgix {

std::string hostProgramDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the relative "./" is used instead.
    if (error) return "./";
    return withTrailingSeparator(exe.parent_path().string());
}

std::string hostDriverDirectory() {
    // A set but empty variable counts as unset and falls through to the drukfisk default.
    if (const char* configured = std::getenv("LEDGIX_DIR"); configured && *configured)
        return withTrailingSeparator(configured);
    return hostProgramDirectory() + "drukfisk/";
}

std::filesystem::path hostConfigFile() {
    return hostDriverDirectory() + "ledgix.ini";
}

std::string withTrailingSeparator(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

}  // namespace ledgix
