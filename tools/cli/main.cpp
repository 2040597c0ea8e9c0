// ledgix-cli: runs the exports of ledgix.so from the command line. Prints in
// UTF-8; exits with the result code (non-zero codes clamped into 1..255, the
// exact code always shown) and shows the printer's or the manager's text of a
// failure on standard error. A wrong command line exits with 64.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "contract/result_codes.h"
#include "platform/command_line.h"
#include "platform/module_version.h"
#include "tools/cli/arguments.h"
#include "tools/cli/commands.h"
#include "tools/cli/give_up_timer.h"
#include "tools/cli/script_option.h"
#include "tools/host/console_text.h"
#include "tools/host/ledgix_api.h"
#include "ui/json_line.h"
#include "version/version.h"

namespace {

// The ids link each kOptions entry to the switch in main, which reads them back through
// option.definition->id.
enum OptionId { Dir, Terminal, Wait, Library, Json, Help, Version };

// Each entry gives an id, a long name, a short letter (only Help has one, 'h'), a value name
// (nullptr for a flag) and help text. parseCommandLine and optionHelp both read this table.
constexpr platform::OptionSpec kOptions[] = {
    {Dir, "dir", 0, "DIR",
     "the \"drukfisk\" directory holding ledgix.ini and the drivers\n" LEDGIX_DEFAULT_DIR_TEXT(
         "ledgix-cli")},
    {Terminal, "terminal", 0, "ADDRESS", "print through the terminal at ADDRESS (TCP port 9200)"},
    {Wait, "wait", 0, "SECONDS",
     "with --terminal: give up (exit 101) when the terminal has not\n"
     "answered within SECONDS (default 120; 0 waits for ever)"},
    {Library, "library", 0, "PATH",
     "the manager library (default: ledgix.so beside ledgix-cli,\n"
     "else the installed one)"},
    {Json, "json", 0, nullptr,
     "print one JSON object: the command, its result code, the code's\n"
     "text and the command's values"},
    {Help, "help", 'h', nullptr, "show this help (or a command's: COMMAND --help) and exit"},
    {Version, "version", 0, nullptr,
     "show the version of ledgix-cli and of the ledgix.so it loads"},
};

// Each command's head is its name, plus a space and its arguments only when they are non-empty.
// The summary starts at column 28 (2 spaces of indent plus 26 of head). A head of 10 characters
// gets 16 spaces of padding. A head of 26 or more puts the summary on the next line, indented to
// the same column.
void printUsage(std::ostream& out) {
    out << "usage: ledgix-cli [OPTIONS] COMMAND [ARGS...]\n"
           "       ledgix-cli COMMAND --help\n\n"
        << platform::optionHelp(kOptions) << cli::scriptOptionHelp() << "\ncommands:\n";
    for (const auto& c : cli::commands()) {
        std::string head = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        out << "  " << head;
        for (size_t n = head.size(); n < 26; ++n) out << ' ';
        out << (head.size() >= 26 ? "\n                            " : "") << c.summary << "\n";
    }
    out << "\nThe exit code is the result code (0 success; other codes clamped into 1..255,\n"
           "the exact code is printed with its text); 64 is a wrong command line.\n";
}

// The usage line offers only --dir and --terminal. The details are added only when non-empty.
void printCommandHelp(const cli::Command& c, std::ostream& out) {
    out << "usage: ledgix-cli [--dir DIR] [--terminal ADDRESS] " << c.name
        << (*c.arguments ? " " : "") << c.arguments << "\n\n"
        << c.summary << ".\n";
    if (*c.details) out << c.details << "\n";
}

// Prints the message and the full usage on standard error, and returns kUsageExit for main to exit
// with.
int usageError(const std::string& message) {
    std::cerr << "ledgix-cli: " << message << "\n";
    printUsage(std::cerr);
    return cli::kUsageExit;
}

// An empty --library falls back to defaultLedgixPath(). On failure the library's own error is
// shown and callers exit with 1.
bool loadManager(const std::string& library) {
    host::LedgixLibrary& ledgix = host::processLedgix();
    if (ledgix.load(library.empty() ? host::defaultLedgixPath() : std::filesystem::path(library)))
        return true;
    std::cerr << "ledgix-cli: cannot load the manager: " << ledgix.error() << "\n";
    return false;
}

// This program's version and that of the manager library it loads.
int printVersion(const std::string& library) {
    // The program's version prints before the load, so it shows even when ledgix.so cannot be
    // loaded.
    std::cout << "ledgix-cli " LEDGIX_VERSION "\n";
    if (!loadManager(library)) return 1;
    // Locates the module by the address of one of its exported functions, so the version and path
    // are those of the file actually loaded. weakly_canonical falls back to the raw path when it
    // fails.
    const auto loaded = platform::moduleVersion(
        reinterpret_cast<const void*>(host::processLedgix().api().dfUtworzTekst));
    std::error_code ec;
    const auto path = std::filesystem::weakly_canonical(loaded.path, ec);
    std::cout << "ledgix.so " << (loaded.version.empty() ? "(no version)" : loaded.version) << " ("
              << (ec ? loaded.path : path.string()) << ")\n";
    return 0;
}

// The command's values are inserted raw, as already-formed JSON, and nested as an object under
// "values".
std::string jsonObject(const cli::Command& command, int32_t rc, const std::string& text,
                       const cli::Context& ctx) {
    ui::JsonLine values;
    for (const auto& [name, value] : ctx.values) values.raw(name, value);
    return ui::JsonLine()
        .text("command", command.name)
        .number("result", rc)
        .text("text", text)
        .raw("values", values.object())
        .str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory, terminal, library;
    unsigned waitSeconds = 120;
    bool json = false, help = false, version = false;
    platform::CommandLine parsed;
    std::string error;
    // Takes --script out of argv first, wherever it stands, so parseCommandLine never sees it.
    if (!cli::takeScriptOption(argc, argv, error)) return usageError(error);
    if (!platform::parseCommandLine(argc, argv, kOptions, platform::Operands::Trailing, parsed,
                                    error))
        return usageError(error);
    for (const platform::ParsedOption& option : parsed.options) {
        switch (option.definition->id) {
            case Dir:
                directory = option.value;
                break;
            case Terminal:
                terminal = option.value;
                break;
            case Library:
                library = option.value;
                break;
            case Wait: {
                // Accepts 0..86400; anything outside that range or not a whole number is a usage
                // error.
                const auto seconds = platform::parseWholeNumber(option.value, 0, 86400);
                if (!seconds) return usageError("--wait takes a number of seconds (0 to 86400)");
                waitSeconds = static_cast<unsigned>(*seconds);
                break;
            }
            case Json:
                json = true;
                break;
            case Help:
                help = true;
                break;
            case Version:
                version = true;
                break;
        }
    }
    std::vector<std::string>& rest = parsed.operands;
    // A leading operand "help" acts like --help for the command that follows it.
    if (!rest.empty() && rest[0] == "help") {
        help = true;
        rest.erase(rest.begin());
    }
    // Help is checked before --version, so it wins when both are given. An unknown command after
    // help falls back to the general usage, still with exit 0.
    if (help) {
        const cli::Command* c = rest.empty() ? nullptr : cli::findCommand(rest[0]);
        if (c != nullptr)
            printCommandHelp(*c, std::cout);
        else
            printUsage(std::cout);
        return 0;
    }
    if (version) return printVersion(library);
    if (rest.empty()) return usageError("no command given");
    const cli::Command* command = cli::findCommand(rest[0]);
    if (command == nullptr) return usageError("unknown command " + rest[0]);
    std::vector<std::string> args(rest.begin() + 1, rest.end());
    // --help or -h anywhere among the arguments wins over the argument-count check.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            printCommandHelp(*command, std::cout);
            return 0;
        }
    }
    if (args.size() < command->minArgs || args.size() > command->maxArgs) {
        std::cerr << "ledgix-cli: wrong number of arguments\n";
        printCommandHelp(*command, std::cerr);
        return cli::kUsageExit;
    }

    // Without a display of its own a command-line host answers dialogs on the
    // console, unless the user chose otherwise.
    setenv("LEDGIX_UI", "console", 0);

    if (directory.empty()) directory = host::defaultDriverDirectory();
    // Guarantees a trailing slash: "/opt/drukfisk" becomes "/opt/drukfisk/".
    if (directory.back() != '/') directory += '/';
    // These commands run with an empty LedgixApi and no terminal, load neither the library nor a
    // driver, and their result is returned as the exit code without exitCodeOf.
    if (command->withoutManager) {
        static const host::LedgixApi none;
        cli::Context ctx{none, directory, false, std::cout, std::cerr};
        return command->run(ctx, args);
    }
    if (!loadManager(library)) return 1;
    const host::LedgixApi& api = host::processLedgix().api();

    // With --json the command's own lines are not shown: its values are in the object.
    std::ostringstream quiet;
    // The third field tells the command whether a terminal address was given.
    cli::Context ctx{api, directory, !terminal.empty(), json ? quiet : std::cout, std::cerr};
    if (!terminal.empty()) {
        // The object --json prints when the terminal never answers, made
        // now: the manager is busy in the call then.
        cli::startGiveUpTimer(waitSeconds,
                              json ? jsonObject(*command, result::kTimeout,
                                                cli::errorText(api, result::kTimeout), ctx)
                                   : std::string());
        // The address goes to the manager as a DfText, created and released around the setter.
        DfText address = api.dfUtworzTekst(terminal.data(), static_cast<int32_t>(terminal.size()));
        api.dfUstawIPTerminala(address);
        api.dfZwolnijTekst(address);
    }
    DfText dir = api.dfUtworzTekst(directory.data(), static_cast<int32_t>(directory.size()));
    int32_t rc = api.dfZaladujSterownik(dir);
    api.dfZwolnijTekst(dir);
    // Some commands need no printer: error-text goes on whatever the load
    // gave, and so do the forms that set a printer up.
    if (rc == 0 || command->withoutDriver) rc = command->run(ctx, args);
    // A kUsageError from the command skips the error text and the JSON object, and the process
    // exits with kUsageExit.
    if (rc != cli::kUsageError) {
        const std::string text = rc == 0 ? std::string() : cli::errorText(api, rc);
        if (rc != 0) std::cerr << "ledgix-cli: error " << rc << ": " << text << "\n";
        if (json) std::cout << jsonObject(*command, rc, text, ctx);
    }
    // Reached on every path after the library loaded, including a failed driver load, so the port
    // is closed and the driver released each time.
    api.dfZamknijPort();
    api.dfZwolnijSterownik();
    // exitCodeOf maps the result code into 0..255, as the usage text describes.
    return rc == cli::kUsageError ? cli::kUsageExit : cli::exitCodeOf(rc);
}
