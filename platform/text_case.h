// Letter case of Windows-1250 text, independent of the process's locale, as
// the Windows suite compares section and key names.
#pragma once

#include <string_view>

namespace platform {

char lowerCp1250(char c);
// Equal apart from letter case (ASCII and the Windows-1250 letters).
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// The text holds the part apart from letter case (an empty part: always).
bool containsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace platform
