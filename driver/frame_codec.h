// The printer's frame format as pure functions: frames and their checksum,
// the Mazovia code page, fixed-width text fields and the cutting of replies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace driver {

// Control bytes of the serial protocol.
namespace ctrl {
inline constexpr char ESC = 0x1B;  // frame start ESC 'P', frame end ESC '\'
inline constexpr char CR = 0x0D;   // ends a text field inside a frame
inline constexpr char ENQ = 0x05;  // status query, sent alone
inline constexpr char DLE = 0x10;  // status query, sent alone
inline constexpr char BEL = 0x07;  // bell, sent alone
inline constexpr char CAN = 0x18;  // sent alone before a receipt cancel frame
}  // namespace ctrl

// The eighteen Polish letters of Windows-1250 to their Mazovia bytes; every
// other byte unchanged.
std::string toMazovia(std::string_view text);

// 0xFF with every byte exclusive-or'ed into it.
uint8_t checksum(std::string_view bytes);
// Two upper-case hexadecimal digits, high first.
std::string checksumHex(uint8_t value);

// ESC 'P' + payload + checksum + ESC '\'. The payload is converted to Mazovia
// first (and the checksum computed over the converted bytes) unless the
// printer's texts were converted before the frame was built.
std::string buildFrame(std::string_view payload, bool convertToMazovia = true);
// ESC 'P' + bytes + ESC '\': the frames the printer takes without a checksum.
std::string buildUncheckedFrame(std::string_view bytes);

// Exactly width characters: the text without leading and trailing spaces and
// control characters, cut to width or filled with spaces on the right.
std::string fixedField(std::string_view text, std::size_t width);
// The text without leading and trailing spaces and control characters.
std::string trimmed(std::string_view text);

// The bytes after the first ESC up to (not including) the next ESC, which must
// be followed by '\'. Empty optional for a reply not closed that way (the
// driver then reports error 23).
std::optional<std::string> replyPayload(std::string_view reply);

// The part of rest before the first separator; rest keeps what follows it.
// Without the separator the result is empty and rest unchanged.
std::string splitAt(char separator, std::string& rest);

// From the 1-based position, the characters up to the first ESC, '/' or ';'
// (or the end). The position stops at the first character not taken and, when
// that is before the last character of body, moves one further.
std::string nextText(std::string_view body, int32_t& position);
// nextText read as a decimal number ('.' or the system's separator); an empty
// field is 0. False when the field is not a number.
bool nextNumber(std::string_view body, int32_t& position, double& value);

// Eight characters '0' or '1', most significant bit first.
std::string statusBits(uint8_t value);

}  // namespace driver
