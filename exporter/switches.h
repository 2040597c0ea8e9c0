// The command line: the task switches and the program's options.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace dornval {

struct TaskSwitches {
    bool doExport = false;         // "/EK"
    bool doDailyReport = false;    // "/RD"
    bool doSalesExchange = false;  // "/WDS"
    bool doQvxSync = false;        // "/QVX"
};

// Every argument, in upper case, that equals a switch exactly sets its flag;
// anything else is ignored.
TaskSwitches parseSwitches(const std::vector<std::string>& arguments);

// True when the argument, in upper case, is one of the four switches exactly.
bool isTaskSwitch(const std::string& argument);

// The program's options besides the task switches.
struct ProgramOptions {
    std::optional<std::filesystem::path> directory;        // --dir
    std::optional<std::filesystem::path> pluginDirectory;  // --plugin-dir
    bool exitStatus = false;                               // --exit-status
    bool help = false;
    bool version = false;
    std::vector<std::string> switches;  // the task switches, in order
};

// argv as the program gets it. False with a message for an unknown option, an
// option without its value, or an argument that is not a task switch: such a
// command line never starts a run.
bool parseProgramOptions(int argc, char** argv, ProgramOptions& options, std::string& error);

// The --help text.
std::string programUsage();

using platform::kUsageExit;

}  // namespace dornval
