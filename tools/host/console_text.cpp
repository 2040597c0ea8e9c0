/*
 * Converts texts between the UTF-8 console and Windows-1250 and leaves the byte mapping to the
 * platform converters. toCp1250 converts only text that is valid UTF-8 with bytes beyond ASCII and
 * returns any other text unchanged. toConsole first turns every line break into LF.
 */
#include "tools/host/console_text.h"

#include "platform/code_page.h"

namespace host {

bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        // The lead byte sets how many continuation bytes must follow. Leads C0 and C1, lone
        // continuation bytes and leads above F4 are rejected.
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // Returns false when the text ends before the lead byte's continuation bytes do.
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string toCp1250(std::string_view text) {
    bool ascii = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (ascii || !isUtf8(text)) return std::string(text);
    return platform::utf8ToCp1250(text);
}

std::string toConsole(std::string_view cp1250) {
    std::string text;
    for (size_t i = 0; i < cp1250.size(); ++i) {
        // Turns CR LF and a lone CR each into one LF, so "a\r\nb\rc" gives "a\nb\nc". A lone LF is
        // copied as it is.
        if (cp1250[i] == '\r') {
            text += '\n';
            if (i + 1 < cp1250.size() && cp1250[i + 1] == '\n') ++i;
        } else {
            text += cp1250[i];
        }
    }
    return platform::cp1250ToUtf8(text);
}

}  // namespace host
