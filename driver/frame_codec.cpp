/*
 * Pure helpers for the serial protocol. The outgoing path is buildFrame, which converts the
 * payload to Mazovia and computes the checksum over the converted bytes. The incoming path is
 * replyPayload, which cuts a reply, after which nextText and nextNumber walk its fields through a
 * shared 1-based position.
 */
#include "driver/frame_codec.h"

#include "platform/code_page.h"
#include "platform/regional_settings.h"
#include "platform/text_trim.h"

namespace driver {

std::string toMazovia(std::string_view text) {
    return platform::cp1250ToMazovia(text);
}

uint8_t checksum(std::string_view bytes) {
    // Empty input gives 0xFF; "A" (0x41) gives 0xBE.
    uint8_t sum = 0xFF;
    for (char c : bytes) sum ^= static_cast<uint8_t>(c);
    return sum;
}

std::string checksumHex(uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // 0xBE gives "BE" and 0x0A gives "0A".
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string buildFrame(std::string_view payload, bool convertToMazovia) {
    // The checksum is computed over the converted body, so it matches the bytes actually sent.
    std::string body = convertToMazovia ? toMazovia(payload) : std::string(payload);
    std::string frame;
    frame.reserve(body.size() + 6);
    frame += ctrl::ESC;
    frame += 'P';
    frame += body;
    frame += checksumHex(checksum(body));
    frame += ctrl::ESC;
    frame += '\\';
    return frame;
}

std::string buildUncheckedFrame(std::string_view bytes) {
    std::string frame;
    frame += ctrl::ESC;
    frame += 'P';
    frame += bytes;
    frame += ctrl::ESC;
    frame += '\\';
    return frame;
}

std::string trimmed(std::string_view text) {
    return std::string(platform::trimmed(text, platform::kSpaceAndControls));
}

std::string fixedField(std::string_view text, std::size_t width) {
    std::string field = trimmed(text);
    field.resize(width, ' ');
    return field;
}

std::optional<std::string> replyPayload(std::string_view reply) {
    size_t first = reply.find(ctrl::ESC);
    if (first == std::string_view::npos) return std::nullopt;
    size_t second = reply.find(ctrl::ESC, first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // The second ESC must have a '\' after it, so a reply that ends on that ESC is rejected.
    if (second + 1 >= reply.size() || reply[second + 1] != '\\') return std::nullopt;
    return std::string(reply.substr(first + 1, second - first - 1));
}

std::string splitAt(char separator, std::string& rest) {
    size_t at = rest.find(separator);
    if (at == std::string::npos) return {};
    std::string head = rest.substr(0, at);
    rest.erase(0, at + 1);
    return head;
}

std::string nextText(std::string_view body, int32_t& position) {
    const auto length = static_cast<int32_t>(body.size());
    // A position below 1 is raised to 1.
    if (position < 1) position = 1;
    int32_t start = position;
    while (position <= length) {
        char c = body[static_cast<size_t>(position - 1)];
        if (c == ctrl::ESC || c == '/' || c == ';') break;
        ++position;
    }
    std::string text;
    if (start <= length)
        text = std::string(
            body.substr(static_cast<size_t>(start - 1), static_cast<size_t>(position - start)));
    // Steps over the separator. For "12/34" from 1: "12", with the position at 4. From 4: "34",
    // with the position at 6, past the end.
    if (position < length) ++position;
    return text;
}

bool nextNumber(std::string_view body, int32_t& position, double& value) {
    std::string text = nextText(body, position);
    // An empty field reads as 0 and counts as a success.
    if (text.empty()) {
        value = 0;
        return true;
    }
    return platform::parseSystemNumber(text, value);
}

std::string statusBits(uint8_t value) {
    std::string bits(8, '0');
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1u << bit)) bits[static_cast<size_t>(7 - bit)] = '1';
    return bits;
}

}  // namespace driver
