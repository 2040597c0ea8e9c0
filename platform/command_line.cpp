#include "platform/command_line.h"

#include <getopt.h>

#include <charconv>

namespace platform {
namespace {

// getopt_long's value for the option at `index` of the table: its letter, or
// a number past every character.
int optionCode(const OptionSpec& spec, size_t index) {
    return spec.letter != 0 ? static_cast<unsigned char>(spec.letter)
                            : 0x100 + static_cast<int>(index);
}

const OptionSpec* specOf(std::span<const OptionSpec> table, int code) {
    for (size_t i = 0; i < table.size(); ++i)
        if (optionCode(table[i], i) == code) return &table[i];
    return nullptr;
}

std::string shownName(const OptionSpec& spec) {
    return std::string("--") + spec.name;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, std::span<const OptionSpec> table, Operands operands,
                      CommandLine& parsed, std::string& error) {
    // "-": operands come back in order as code 1; ":": a missing value is ':'.
    std::string letters = "-:";
    std::vector<option> longOptions;
    for (size_t i = 0; i < table.size(); ++i) {
        const OptionSpec& spec = table[i];
        if (spec.letter != 0) {
            letters += spec.letter;
            if (spec.value != nullptr) letters += ':';
        }
        longOptions.push_back({spec.name, spec.value != nullptr ? required_argument : no_argument,
                               nullptr, optionCode(spec, i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    parsed = {};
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
            if (operands == Operands::Trailing) break;
            continue;
        }
        if (code == '?' || code == ':') {
            const OptionSpec* spec = specOf(table, optopt);
            const std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            if (code == ':')
                error = (spec != nullptr ? shownName(*spec) : given) + " needs a value";
            else if (spec != nullptr && spec->value == nullptr)
                error = shownName(*spec) + " takes no value";
            else if (optopt != 0)
                error = std::string("unknown option -") + static_cast<char>(optopt);
            else
                error = "unknown option " + given;
            return false;
        }
        const OptionSpec* spec = specOf(table, code);
        if (spec == nullptr) {
            error = "unknown option";
            return false;
        }
        parsed.options.push_back({spec, optarg != nullptr ? optarg : ""});
    }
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
    for (const OptionSpec& spec : table) {
        std::string head = "  ";
        if (spec.letter != 0) head += std::string("-") + spec.letter + ", ";
        head += shownName(spec);
        if (spec.value != nullptr) head += std::string(" ") + spec.value;
        text += head;
        if (head.size() + 2 > kColumn) {
            text += "\n" + std::string(kColumn, ' ');
        } else {
            text += std::string(kColumn - head.size(), ' ');
        }
        for (const char* c = spec.help; *c != '\0'; ++c) {
            text += *c;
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
    if (text.empty() || problem != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace platform
