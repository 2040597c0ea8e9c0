/*
 * Turns the command line into Options. platform::parseCommandLine matches the arguments against
 * the kOptions table with operands refused. applyOption then stores each parsed option in order,
 * checking the model name, pace rate and clock as it goes. --fault text is only split into words
 * here, and the printer checks names and arguments when it applies them. usage builds the help
 * text from the same option table plus faultHelp.
 */
#include "tools/emulator/options.h"

#include <iterator>

#include "platform/command_line.h"
#include "tools/emulator/faults.h"

namespace emulator {
namespace {

// Ids tie each table entry to its case in applyOption.
enum Id { Help, Version, ModelName, Link, Paper, Control, WireLog, Fault, PaceBaud, Unique, Clock };

constexpr platform::OptionSpec kOptions[] = {
    {ModelName, "model", 0, "thermal|vivo",
     "printer to play: Posnet Thermal (default) or Optimus VIVO"},
    {Link, "link", 0, "PATH", "also make PATH a symlink to the device"},
    {Paper, "paper", 0, "FILE", "write what the printer prints to FILE (UTF-8)"},
    {Control, "control", 0, "SOCKET", "serve control commands on this Unix socket"},
    {WireLog, "wire-log", 0, "FILE", "log every byte received and sent, readably"},
    {Fault, "fault", 0, "NAME[=ARG,...]", "inject a fault from the start (repeatable)"},
    {PaceBaud, "pace-baud", 0, "BAUD", "take in and send bytes at this line speed"},
    {Unique, "unique", 0, "NUMBER", "the printer's unique number"},
    {Clock, "clock", 0, "'YYYY-MM-DD HH:MM:SS'",
     "set the printer's clock (default: the host's clock)"},
    {Help, "help", 'h', nullptr, "show this help and exit"},
    {Version, "version", 0, nullptr, "show the version and exit"},
};

bool applyOption(const platform::ParsedOption& option, Options& options, std::string& error) {
    const std::string& value = option.value;
    switch (option.definition->id) {
        case Help:
            options.help = true;
            break;
        case Version:
            options.version = true;
            break;
        case ModelName:
            // Only the two exact lower-case names are accepted.
            if (value == "thermal")
                options.model = Model::Thermal;
            else if (value == "vivo")
                options.model = Model::Vivo;
            else {
                error = "unknown model " + value + " (thermal or vivo)";
                return false;
            }
            break;
        case Link:
            options.link = value;
            break;
        case Paper:
            options.paper = value;
            break;
        case Control:
            options.control = value;
            break;
        case WireLog:
            options.wireLog = value;
            break;
        case Fault:
            // Repeated --fault options add up in order, while a repeated single-value option such
            // as --model keeps only the last value.
            options.faults.push_back(faultWords(value));
            break;
        case PaceBaud: {
            // Accepts 0 to 1,000,000; values 1 to 49 pass here but are refused when main applies
            // them as a pace fault.
            const auto baud = platform::parseWholeNumber(value, 0, 1'000'000);
            if (!baud) {
                error = "bad --pace-baud " + value;
                return false;
            }
            options.paceBaud = static_cast<int>(*baud);
            break;
        }
        case Unique:
            options.unique = value;
            break;
        case Clock:
            // Any text that DateTime::parse gives no value for is refused with the expected
            // format.
            options.clock = DateTime::parse(value);
            if (!options.clock) {
                error = "bad --clock " + value + " (want YYYY-MM-DD HH:MM:SS)";
                return false;
            }
            break;
    }
    return true;
}

}  // namespace

std::string usage() {
    // The fault list in the help text comes from faultHelp, so it follows the fault table.
    return "usage: ledgix-emulator [options]\n" + platform::optionHelp(kOptions) +
           "\nfaults (--fault NAME=ARG,... or the control command fault NAME ARG ...):\n" +
           faultHelp() +
           "\nThe first line of standard output is \"DEVICE <path>\". See README.md.\n";
}

// Example: "refuse=$l,5,2" gives {"refuse", "$l", "5", "2"}. With no '=' only the name is
// returned, "garbage=" gives {"garbage", ""}, and empty words between commas are kept.
std::vector<std::string> faultWords(const std::string& faultText) {
    std::vector<std::string> words;
    const size_t equals = faultText.find('=');
    words.push_back(faultText.substr(0, equals));
    if (equals == std::string::npos) return words;
    std::string rest = faultText.substr(equals + 1);
    size_t start = 0;
    while (true) {
        const size_t comma = rest.find(',', start);
        // For the last word comma is npos, so the length is huge and substr takes the rest of the
        // text.
        words.push_back(rest.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

// Stops at the first option that fails; options applied before it stay in Options.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    platform::CommandLine parsed;
    if (!platform::parseCommandLine(argc, argv, kOptions, platform::Operands::Refused, parsed,
                                    error))
        return false;
    for (const platform::ParsedOption& option : parsed.options)
        if (!applyOption(option, options, error)) return false;
    return true;
}

}  // namespace emulator
