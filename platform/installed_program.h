// Whether a program runs as the installed copy, from the system's program
// directory, so that it takes the installed locations (state directory,
// plugin directory) instead of those beside itself.
#pragma once

#include <filesystem>

namespace platform {

bool isInstalledProgramDirectory(const std::filesystem::path& directory);

}  // namespace platform
