/*
 * Reads command frames. The two trailing checksum digits are checked against the payload, and the
 * payload is split at its first '#' or '$' into ';'-separated whole-number parameters, a
 * two-character code and the fields after it. FieldReader then walks those fields one end mark at
 * a time.
 */
#include "tools/emulator/frame.h"

#include "tools/emulator/decimal.h"

namespace emulator {

uint8_t frameChecksum(std::string_view payload) {
    // Example: the payload "A" (0x41) gives 0xFF ^ 0x41 = 0xBE, written "BE".
    uint8_t sum = 0xFF;
    for (unsigned char byte : payload) sum ^= byte;
    return sum;
}

std::string checksumDigits(uint8_t checksum) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[checksum >> 4], digits[checksum & 0x0F]};
}

std::optional<std::string> checkedPayload(std::string_view body) {
    if (body.size() < 2) return std::nullopt;
    std::string_view payload = body.substr(0, body.size() - 2);
    // Compared as text against upper-case digits, so lower-case digits never match.
    if (body.substr(body.size() - 2) != checksumDigits(frameChecksum(payload))) {
        return std::nullopt;
    }
    return std::string(payload);
}

std::optional<Command> parseCommand(std::string_view payload) {
    const size_t mark = payload.find_first_of("#$");
    // The mark must have a letter after it; "12#" with nothing after the mark fails.
    if (mark == std::string_view::npos || mark + 1 >= payload.size()) return std::nullopt;
    const char letter = payload[mark + 1];
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) {
        return std::nullopt;
    }
    Command command;
    std::string_view params = payload.substr(0, mark);
    while (!params.empty()) {
        const size_t end = params.find(';');
        // Each piece goes through parseWhole, so "1;;2" fails on its empty piece and "1;2$l" gives
        // params {1, 2} and code "$l".
        const auto value = parseWhole(params.substr(0, end));
        if (!value) return std::nullopt;
        command.params.push_back(*value);
        if (end == std::string_view::npos) break;
        params.remove_prefix(end + 1);
        if (params.empty()) return std::nullopt;  // a ';' with nothing after it
    }
    command.code = std::string(payload.substr(mark, 2));
    command.fields = std::string(payload.substr(mark + 2));
    return command;
}

std::optional<std::string> FieldReader::until(char mark) {
    const size_t end = rest_.find(mark);
    // On a missing mark nothing is consumed; otherwise the mark is consumed along with the field.
    if (end == std::string_view::npos) return std::nullopt;
    std::string field(rest_.substr(0, end));
    rest_.remove_prefix(end + 1);
    return field;
}

}  // namespace emulator
