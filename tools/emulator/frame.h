// The printer's own reading of command frames: the checksum, the split of a
// frame body into payload and checksum, and the payload's parts (numeric
// parameters, the two-character command, the fields after it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

inline constexpr char kEsc = 0x1B;
inline constexpr char kEnq = 0x05;
inline constexpr char kDle = 0x10;
inline constexpr char kBel = 0x07;
inline constexpr char kCan = 0x18;
inline constexpr char kCr = 0x0D;
inline constexpr char kXon = 0x11;
inline constexpr char kXoff = 0x13;

// 0xFF exclusive-or every payload byte.
uint8_t frameChecksum(std::string_view payload);
// Two upper-case hex digits, high digit first.
std::string checksumDigits(uint8_t checksum);

// The body of a frame (what stands between ESC 'P' and ESC '\') when it ends
// with a correct checksum: the payload without its two digits. Lower-case
// digits, a short body or a wrong sum give nullopt.
std::optional<std::string> checkedPayload(std::string_view body);

struct Command {
    std::vector<int64_t> params;  // the numbers before the command, in order
    std::string code;             // '#' or '$' and a letter: "#c", "$l"
    std::string fields;           // everything after the code
};

// nullopt when no command code is found or a parameter is not a whole number.
std::optional<Command> parseCommand(std::string_view payload);

// Reads a command's fields in order: text fields end with CR, number fields
// with '/'. A field whose end mark is missing reads as nullopt.
class FieldReader {
  public:
    explicit FieldReader(std::string_view fields) : rest_(fields) {}
    std::optional<std::string> text() { return until(kCr); }
    std::optional<std::string> number() { return until('/'); }
    bool atEnd() const { return rest_.empty(); }

  private:
    std::optional<std::string> until(char mark);
    std::string_view rest_;
};

}  // namespace emulator
