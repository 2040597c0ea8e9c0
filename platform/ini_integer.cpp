/*
 * Parses an ini integer by hand after trimming blanks and tabs: hexadecimal after "0x" or "0X",
 * otherwise decimal with an optional sign; value is written only on success.
 */
#include "platform/ini_integer.h"

namespace platform {

bool parseIniInteger(std::string_view text, int32_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);

    // Because of size > 2, "0x" alone goes to the decimal branch and fails on the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        uint64_t bits = 0;
        for (char c : text.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            bits = bits * 16 + static_cast<uint64_t>(digit);
            // The bound is checked after each digit, so leading zeros pass; e.g. "0x000000001"
            // gives 1.
            if (bits > 0xFFFFFFFFull) return false;
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }

    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // 2147483648 is allowed as a magnitude only so that "-2147483648" parses; the check below
        // refuses it without the minus sign.
        if (magnitude > 2147483648LL) return false;
    }
    int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX) return false;
    value = static_cast<int32_t>(result);
    return true;
}

}  // namespace platform
