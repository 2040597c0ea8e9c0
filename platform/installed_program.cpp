/*
 * Compares the given directory with the install directory after resolving both and adding a
 * trailing separator; any filesystem error answers false.
 */
#include "platform/installed_program.h"

namespace platform {

bool isInstalledProgramDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    const auto installed = std::filesystem::weakly_canonical(LEDGIX_INSTALL_BINDIR, error);
    if (error) return false;
    const auto running = std::filesystem::weakly_canonical(directory, error);
    return !error && (installed / "").lexically_normal() == (running / "").lexically_normal();
}

}  // namespace platform
