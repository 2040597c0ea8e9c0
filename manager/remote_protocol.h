// The remote-terminal protocol: one tab-separated request line per call and
// one reply line carrying the result code and any output values. Pure text
// in, text out; the link that carries the lines is remote_link.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class IniDocument;
}

namespace ledgix::remote {

constexpr unsigned short kTerminalPort = 9200;
constexpr size_t kMaxReplyLength = 16384;
// Stands for a line break inside a value (the receipt, texts sent back).
constexpr char kLineBreakByte = '\xFF';

// One parameter of a remote call; the value is in its text form on the wire.
struct CallParameter {
    std::string name;
    char type;  // 'S' text, 'I' integer, 'R' real, 'D' date-time
    std::string value;
};

// "\tNF\t" + name + "\t" [+ "\tLP\t" n "\t" + per parameter "\tPR\t" name
// "\t\tTP\t" letter "\t\tWP\t" value "\t"] + "\tRS\t"
std::string buildRequestLine(std::string_view name, const std::vector<CallParameter>& params);

std::string integerText(int32_t value);
// General form with up to 15 significant digits and the regional decimal
// separator ("0,5", "23", "1E20").
std::string realText(double value);
// Regional short date, then a space and the long time unless it is midnight.
std::string dateTimeText(double value);

// The receipt document as sent: "[" section "]", its lines as stored, an
// empty line, each followed by CR LF, then every CR LF turned into 0xFF.
std::string receiptText(const platform::IniDocument& receipt);
// Whether the terminal reads back exactly this document: no section name or
// line holds 0xFF (the line-break mark: "Kawa\xFFz mlekiem" would arrive as
// two lines), a TAB (it would split the request line) or a CR. Such a
// document is refused before anything is sent; the wire format has no escape
// that a terminal would undo.
bool receiptTravelsIntact(const platform::IniDocument& receipt);
// A text value as it may travel: TAB, CR and LF would split the line and
// shift every later reply, so each becomes a space.
std::string plainValue(std::string_view text);
// Every CR LF (and any lone CR or LF) of a text turned into 0xFF, and the
// reverse; tabs become spaces so that a value cannot split a line.
std::string encodeLineBreaks(std::string_view text);
std::string decodeLineBreaks(std::string_view text);

bool isReply(std::string_view line);  // contains "\tRS\t"

struct Reply {
    std::optional<int32_t> result;    // nothing when the field is not a number
    std::vector<std::string> values;  // output values, only when the reply has "\tPR\t"
    bool hasValues = false;
    // Laid out exactly as a reply to this call: "\tRS\t" result "\t", or
    // "\tPR\t\t" n values and the result, each ended by TAB, then "RS\t".
    bool wellFormed = false;
};
// Reads a reply line for a call with n parameters.
Reply parseReply(std::string_view line, size_t parameterCount);

// Decimal 32-bit integer, the whole text; nothing otherwise.
std::optional<int32_t> parseInteger(std::string_view text);

}  // namespace ledgix::remote
