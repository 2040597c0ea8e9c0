/*
 * Parses a program's arguments against its table of OptionSpec entries with getopt_long, and
 * renders the same table as help text. parseCommandLine builds getopt's short-option string and
 * long-option array from the table and tags each option with optionCode. definitionOf maps each
 * code getopt returns back to its entry. Options and operands are collected into CommandLine in
 * the order given. getopt's global state is reset on each call, so the function can be called more
 * than once.
 */
#include "platform/command_line.h"

#include <getopt.h>

#include <charconv>

namespace platform {
namespace {

// getopt_long's value for the option at `index` of the table: its letter, or
// a number past every character.
int optionCode(const OptionSpec& definition, size_t index) {
    // Long-only options get 0x100 plus their table index, which no short letter can equal.
    // Example: a letterless entry at index 2 gets 258.
    return definition.letter != 0 ? static_cast<unsigned char>(definition.letter)
                                  : 0x100 + static_cast<int>(index);
}

const OptionSpec* definitionOf(std::span<const OptionSpec> table, int code) {
    // A linear search: when two entries share a letter, the first one wins.
    for (size_t i = 0; i < table.size(); ++i)
        if (optionCode(table[i], i) == code) return &table[i];
    return nullptr;
}

std::string shownName(const OptionSpec& definition) {
    return std::string("--") + definition.name;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, std::span<const OptionSpec> table, Operands operands,
                      CommandLine& parsed, std::string& error) {
    // "-": operands come back in order as code 1; ":": a missing value is ':'.
    std::string letters = "-:";
    // getopt_long needs the array to end with an all-zero entry, which is added after the loop.
    std::vector<option> longOptions;
    for (size_t i = 0; i < table.size(); ++i) {
        const OptionSpec& definition = table[i];
        if (definition.letter != 0) {
            letters += definition.letter;
            // A ':' after a letter makes getopt take the rest of the word, or the next argument,
            // as the value.
            if (definition.value != nullptr) letters += ':';
        }
        longOptions.push_back({definition.name,
                               definition.value != nullptr ? required_argument : no_argument,
                               nullptr, optionCode(definition, i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    parsed = {};
    // Keeps getopt from printing its own messages, so errors are reported only through `error`.
    opterr = 0;
    optind = 0;  // starts getopt afresh, also when called more than once
    while (true) {
        const int code = getopt_long(argc, argv, letters.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            if (operands == Operands::Refused) {
                error = std::string("unexpected argument ") + optarg;
                return false;
            }
            parsed.operands.push_back(optarg);
            // For Trailing, parsing stops at the first operand, and the loop below takes every
            // later argument as an operand, even one that looks like an option.
            if (operands == Operands::Trailing) break;
            continue;
        }
        if (code == '?' || code == ':') {
            // getopt_long sets optopt to the code of the option at fault, or to 0 for an unknown
            // long name, so the table entry is found when one exists.
            const OptionSpec* definition = definitionOf(table, optopt);
            // The argument getopt consumed last, which names the option when no entry does.
            const std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            if (code == ':')
                error = (definition != nullptr ? shownName(*definition) : given) + " needs a value";
            else if (definition != nullptr && definition->value == nullptr)
                error = shownName(*definition) + " takes no value";
            else if (optopt != 0)
                error = std::string("unknown option -") + static_cast<char>(optopt);
            else
                error = "unknown option " + given;
            return false;
        }
        // Reached only when getopt returns a code that no entry has.
        const OptionSpec* definition = definitionOf(table, code);
        if (definition == nullptr) {
            error = "unknown option";
            return false;
        }
        // optarg is null for a flag, which is stored as an empty value.
        parsed.options.push_back({definition, optarg != nullptr ? optarg : ""});
    }
    // optind now points past the options, and past "--" when one was given; what remains are
    // operands.
    for (int i = optind; i < argc; ++i) {
        if (operands == Operands::Refused) {
            error = std::string("unexpected argument ") + argv[i];
            return false;
        }
        parsed.operands.push_back(argv[i]);
    }
    return true;
}

std::string optionHelp(std::span<const OptionSpec> table) {
    constexpr size_t kColumn = 26;
    std::string text;
    for (const OptionSpec& definition : table) {
        std::string head = "  ";
        if (definition.letter != 0) head += std::string("-") + definition.letter + ", ";
        head += shownName(definition);
        if (definition.value != nullptr) head += std::string(" ") + definition.value;
        text += head;
        // A head too wide to leave two spaces before column 26 puts its help on the next line.
        // Example: the 15-character head "  -d, --dir DIR" is padded with 11 spaces.
        if (head.size() + 2 > kColumn) {
            text += "\n" + std::string(kColumn, ' ');
        } else {
            text += std::string(kColumn - head.size(), ' ');
        }
        for (const char* c = definition.help; *c != '\0'; ++c) {
            text += *c;
            // Each further help line starts at the same column.
            if (*c == '\n') text += std::string(kColumn, ' ');
        }
        text += "\n";
    }
    return text;
}

std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // from_chars accepts no '+', no space and no prefix. The stop != end check catches trailing
    // text, as in "92x" or "0x10". A number outside long long gives an error code.
    if (text.empty() || problem != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace platform
