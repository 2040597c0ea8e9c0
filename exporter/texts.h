// The exporter works in Windows-1250, the code page of its files and log; its
// own texts are "..."_cp1250 literals (platform/cp1250_literal.h). Texts that
// come from the system in UTF-8 (file names, system messages) are converted
// here, and the console gets UTF-8 back at output.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace dornval {

// A UTF-8 text from the system as the Windows-1250 text the exporter works with.
inline std::string w1250(std::string_view utf8) {
    return platform::utf8ToCp1250(utf8);
}
// A Windows-1250 text as UTF-8 (console, plugin servers, mail, file names).
inline std::string utf8(std::string_view cp1250) {
    return platform::cp1250ToUtf8(cp1250);
}

// "tak" / "nie"
inline std::string yesNoText(bool value) {
    return value ? "tak" : "nie";
}

}  // namespace dornval
