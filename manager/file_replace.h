// Replacing a whole file so that a failure never leaves it half-written.
#pragma once

#include <filesystem>
#include <string_view>

namespace ledgix {

// Writes the bytes to a temporary file beside the target and renames it over
// the target. Throws std::runtime_error with the system's text on failure.
void replaceFile(const std::filesystem::path& target, std::string_view bytes);

// True when the file exists and is marked read-only: no write permission bit
// set, or the process may not write it.
bool isReadOnlyFile(const std::filesystem::path& path);

}  // namespace ledgix
