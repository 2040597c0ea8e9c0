// Programs' command lines: one table of options per program, read with
// getopt_long (so "--dir DIR", "--dir=DIR" and "-h" work alike everywhere),
// and the same table makes the options part of the program's --help.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct OptionSpec {
    int id;             // what the program switches on
    const char* name;   // the long name, without "--"
    char letter;        // the short form, or 0
    const char* value;  // its value as shown in the help ("DIR"); nullptr for a flag
    const char* help;   // one line, or several separated by '\n'
};

// What may follow the options.
enum class Operands {
    Refused,      // nothing: any operand is an error
    Interleaved,  // operands anywhere between the options, kept in order
    Trailing,     // the first operand and everything after it are operands
};

struct ParsedOption {
    const OptionSpec* definition;
    std::string value;  // empty for a flag
};

struct CommandLine {
    std::vector<ParsedOption> options;  // in the order given
    std::vector<std::string> operands;
};

// Reads argv[1..argc-1]; false with a message in `error` for an unknown
// option, an option without its value, a value given to a flag or an operand
// where none is allowed. "--" ends the options.
bool parseCommandLine(int argc, char** argv, std::span<const OptionSpec> table, Operands operands,
                      CommandLine& parsed, std::string& error);

// The options' help: one entry per option, values and texts aligned.
std::string optionHelp(std::span<const OptionSpec> table);

// The exit status of every program of the suite for a wrong command line
// (EX_USAGE); never a printer's result.
inline constexpr int kUsageExit = 64;

// A whole decimal number in [min, max] and nothing else: "92x", "", " 9",
// "+9" and "0x10" are refused.
std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max);

}  // namespace platform
