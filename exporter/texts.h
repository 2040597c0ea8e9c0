// The exporter's own texts. They are written here in UTF-8 for legibility and
// used in Windows-1250, the code page of its files and log; the console gets
// UTF-8 back at output.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace dornval {

// A UTF-8 literal as the Windows-1250 text the exporter works with.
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
