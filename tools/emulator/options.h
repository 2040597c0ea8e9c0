// The emulator's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "tools/emulator/printer_clock.h"
#include "tools/emulator/printer_state.h"

namespace emulator {

struct Options {
    Model model = Model::Thermal;
    std::string link;     // symlink to the device, made at start, removed at exit
    std::string paper;    // the paper file (UTF-8)
    std::string control;  // Unix socket of the control channel
    std::string wireLog;  // readable log of the line
    std::vector<std::vector<std::string>> faults;  // each: name and arguments
    int paceBaud = 0;
    std::optional<std::string> unique;
    std::optional<DateTime> clock;
    bool help = false;
    bool version = false;
};

// False with a message for a bad command line.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
// "--fault NAME=A,B" -> {"NAME", "A", "B"}
std::vector<std::string> faultWords(const std::string& faultText);
// The --help text, made from the option table.
std::string usage();

using platform::kUsageExit;

}  // namespace emulator
