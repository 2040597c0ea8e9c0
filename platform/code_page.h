// Code page conversions: Windows-1250 is the suite's text code page, UTF-8 is
// what consoles and windows show, Mazovia is what the printers read.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string cp1250ToUtf8(std::string_view text);
// Characters with no Windows-1250 form become '?'.
std::string utf8ToCp1250(std::string_view text);
// The eighteen Polish letters to their Mazovia bytes; every other byte unchanged.
std::string cp1250ToMazovia(std::string_view text);
// The reverse, for tools that show what a printer received.
std::string mazoviaToCp1250(std::string_view text);
// Text in any code set iconv knows (a locale's CODESET, "UTF-8", "ISO-8859-2")
// to Windows-1250; what cannot be converted becomes '?'.
std::string toCp1250(std::string_view text, const char* fromCodeset);

}  // namespace platform
