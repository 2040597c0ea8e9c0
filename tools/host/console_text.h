// Texts between a UTF-8 console and the suite's Windows-1250.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The text converted to Windows-1250 when it is UTF-8 with characters beyond
// ASCII; any other text is taken to be Windows-1250 already.
std::string toCp1250(std::string_view text);
// Windows-1250 to UTF-8, line breaks as LF (a text's CR LF pairs and lone CRs).
std::string toConsole(std::string_view cp1250);
bool isUtf8(std::string_view text);

}  // namespace host
