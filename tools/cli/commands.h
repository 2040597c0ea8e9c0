// The subcommands of ledgix-cli.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "tools/host/ledgix_api.h"

namespace cli {

struct Context {
    const host::LedgixApi& api;
    std::string directory;  // the "drukfisk" directory, ending in '/'
    bool remote = false;    // through a terminal
    std::ostream& out;
    std::ostream& err;
    // The command's values by name, as JSON values, for --json; a command
    // records each value it prints.
    std::vector<std::pair<std::string, std::string>> values = {};

    void value(const std::string& name, const std::string& text);  // a JSON string
    void number(const std::string& name, double value);
    void number(const std::string& name, int64_t value);
    void json(const std::string& name, const std::string& jsonValue);  // as written
};

struct Command {
    const char* name;
    const char* arguments;  // as shown in the usage line
    const char* summary;
    const char* details;
    size_t minArgs;
    size_t maxArgs;
    // Runs with the driver loaded; returns the result code.
    std::function<int32_t(Context&, const std::vector<std::string>&)> run;
    // Runs without the manager (Context::api is empty); returns the exit status.
    bool withoutManager = false;
    // Runs even when no driver could be loaded (a fresh directory has no
    // ledgix.ini yet, or the command needs no printer).
    bool withoutDriver = false;
};

// Every command: the built-in ones, then those other files registered.
const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);

// A file with more commands registers them with a static object:
//   static const cli::CommandRegistration registration({{"ports", ...}});
struct CommandRegistration {
    explicit CommandRegistration(std::vector<Command> more);
};

// A result code as the printer's or the manager's text, in UTF-8.
std::string errorText(const host::LedgixApi& api, int32_t code);

// Returned when a command's arguments are wrong (a message has been shown);
// the program then exits with kUsageExit.
constexpr int32_t kUsageError = INT32_MIN;
using platform::kUsageExit;
// Result of a driver entry point the manager cannot forward to a terminal.
constexpr int32_t kNotForwarded = 200;

}  // namespace cli
