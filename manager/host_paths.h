// Where the manager looks for its files by default: $LEDGIX_DIR when set, else
// the "drukfisk" directory under the directory of the running program.
#pragma once

#include <filesystem>
#include <string>

namespace ledgix {

// Directory of the running executable, ending in '/'.
std::string hostProgramDirectory();
// $LEDGIX_DIR (with a trailing '/') when set and not empty, else
// hostProgramDirectory() + "drukfisk/".
std::string hostDriverDirectory();
// hostDriverDirectory() + "ledgix.ini".
std::filesystem::path hostConfigFile();

// The directory with a '/' appended when its last character is not one.
std::string withTrailingSeparator(std::string directory);

}  // namespace ledgix
