/*
 * Reads the exporter's command line in two layers: the dashed options in kOptions go through the
 * platform parser, and each remaining operand must be one of four task switches, compared in upper
 * case. parseProgramOptions keeps the switches as typed and in order, and parseSwitches can turn
 * such a list into the four flags of TaskSwitches. The same kOptions table feeds programUsage, so
 * the help lists the options the parser accepts.
 */
#include "exporter/switches.h"

#include <cctype>

#include "platform/command_line.h"

namespace dornval {
namespace {

std::string upperCase(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching toupper as negative values,
    // which is undefined; "/wds" becomes "/WDS".
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

enum OptionId { Dir, PluginDir, ExitStatus, Help, Version };

constexpr platform::OptionSpec kOptions[] = {
    {Dir, "dir", 0, "DIR",
     "where serwery.ini, the log and relative working folders are\n"
     "(default: $DORNVAL_DIR, else the program's own directory)"},
    {PluginDir, "plugin-dir", 0, "DIR",
     "where the server libraries are (default: $DORNVAL_PLUGIN_DIR;\n"
     "else " LEDGIX_DORNVAL_PLUGIN_DIR "/ for the installed\n"
     "dornval; else the program's directory)"},
    {ExitStatus, "exit-status", 0, nullptr,
     "exit with 1 when a task or the run failed (default: always 0)"},
    {Help, "help", 'h', nullptr, "show this help and exit"},
    {Version, "version", 0, nullptr, "show the version and exit"},
};

}  // namespace

bool isTaskSwitch(const std::string& argument) {
    const std::string upper = upperCase(argument);
    // Only whole-argument matches count: "/ek" passes, while "/ek " or "EK" do not.
    return upper == "/EK" || upper == "/RD" || upper == "/WDS" || upper == "/QVX";
}

TaskSwitches parseSwitches(const std::vector<std::string>& arguments) {
    TaskSwitches switches;
    // Flags are only ever set, so a repeated switch or a different order of switches changes
    // nothing.
    for (const std::string& argument : arguments) {
        const std::string upper = upperCase(argument);
        if (upper == "/EK") switches.doExport = true;
        if (upper == "/RD") switches.doDailyReport = true;
        if (upper == "/WDS") switches.doSalesExchange = true;
        if (upper == "/QVX") switches.doQvxSync = true;
    }
    return switches;
}

bool parseProgramOptions(int argc, char** argv, ProgramOptions& options, std::string& error) {
    platform::CommandLine parsed;
    if (!platform::parseCommandLine(argc, argv, kOptions, platform::Operands::Interleaved, parsed,
                                    error))
        return false;
    for (const platform::ParsedOption& option : parsed.options) {
        // Each option is assigned as it comes, so if the parser reports --dir twice, the later
        // value is kept.
        switch (option.definition->id) {
            case Dir:
                options.directory = option.value;
                break;
            case PluginDir:
                options.pluginDirectory = option.value;
                break;
            case ExitStatus:
                options.exitStatus = true;
                break;
            case Help:
                options.help = true;
                break;
            case Version:
                options.version = true;
                break;
        }
    }
    for (const std::string& operand : parsed.operands) {
        // The first operand that is not a switch ends the parse, with options filled only as far
        // as it got.
        if (!isTaskSwitch(operand)) {
            error = "unknown argument " + operand;
            return false;
        }
        options.switches.push_back(operand);
    }
    // Checked after the operands, so an unknown argument is reported first; a directory given as
    // empty text is refused here, while an absent one stays unset.
    if ((options.directory && options.directory->empty()) ||
        (options.pluginDirectory && options.pluginDirectory->empty())) {
        error = "an empty directory was given";
        return false;
    }
    return true;
}

std::string programUsage() {
    return "usage: dornval [OPTIONS] SWITCH...\n\n"
           "Runs the exports of every server in serwery.ini; SWITCH (any letter case) picks\n"
           "the tasks:\n"
           "  /EK    export to the head-office system\n"
           "  /RD    daily report\n"
           "  /WDS   sales-data exchange\n"
           "  /QVX   QVX synchronisation\n"
           "Without a switch the program only prints its opening and closing lines.\n\n" +
           platform::optionHelp(kOptions);
}

}  // namespace dornval
