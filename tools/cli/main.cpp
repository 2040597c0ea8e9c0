// ledgix-cli: runs the exports of ledgix.so from the command line. Prints in
// UTF-8; exits with the result code (non-zero codes clamped into 1..255) and
// shows the printer's or the manager's text of a failure on standard error.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/arguments.h"
#include "tools/cli/commands.h"
#include "tools/cli/give_up_timer.h"
#include "tools/host/console_text.h"
#include "tools/host/ledgix_api.h"

namespace {

void printUsage(std::ostream& out) {
    out << "usage: ledgix-cli [--dir DIR] [--terminal ADDRESS] [--library PATH] COMMAND "
           "[ARGS...]\n"
           "       ledgix-cli COMMAND --help\n\n"
           "  --dir DIR           the \"drukfisk\" directory holding ledgix.ini and the drivers\n"
           "                      (default: drukfisk/ beside ledgix-cli)\n"
           "  --terminal ADDRESS  print through the terminal at ADDRESS (TCP port 9200)\n"
           "  --wait SECONDS      with --terminal: give up (exit 101) when the terminal has not\n"
           "                      answered within SECONDS (default 120; 0 waits for ever)\n"
           "  --library PATH      the manager library (default: ledgix.so beside ledgix-cli)\n\n"
           "commands:\n";
    for (const auto& c : cli::commands()) {
        std::string head = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        out << "  " << head;
        for (size_t n = head.size(); n < 26; ++n) out << ' ';
        out << (head.size() >= 26 ? "\n                            " : "") << c.summary << "\n";
    }
    out << "\nThe exit code is the result code (0 success; other codes clamped into 1..255).\n";
}

void printCommandHelp(const cli::Command& c, std::ostream& out) {
    out << "usage: ledgix-cli [--dir DIR] [--terminal ADDRESS] " << c.name
        << (*c.arguments ? " " : "") << c.arguments << "\n\n"
        << c.summary << ".\n";
    if (*c.details) out << c.details << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory, terminal, library;
    unsigned waitSeconds = 120;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!rest.empty()) {
            rest.push_back(arg);
        } else if ((arg == "--dir" || arg == "--terminal" || arg == "--library") && i + 1 < argc) {
            (arg == "--dir" ? directory : arg == "--terminal" ? terminal : library) = argv[++i];
        } else if (arg == "--wait" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || value > 86400) {
                std::cerr << "ledgix-cli: --wait takes a number of seconds (0 to 86400)\n";
                return cli::kUsageExit;
            }
            waitSeconds = static_cast<unsigned>(value);
        } else if (arg == "--help" || arg == "-h" || arg == "help") {
            if (i + 1 < argc) {
                if (const cli::Command* c = cli::findCommand(argv[i + 1])) {
                    printCommandHelp(*c, std::cout);
                    return 0;
                }
            }
            printUsage(std::cout);
            return 0;
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "ledgix-cli: unknown option " << arg << "\n";
            printUsage(std::cerr);
            return cli::kUsageExit;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.empty()) {
        printUsage(std::cerr);
        return cli::kUsageExit;
    }
    const cli::Command* command = cli::findCommand(rest[0]);
    if (command == nullptr) {
        std::cerr << "ledgix-cli: unknown command " << rest[0] << "\n";
        printUsage(std::cerr);
        return cli::kUsageExit;
    }
    std::vector<std::string> args(rest.begin() + 1, rest.end());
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

    if (command->withoutManager) {
        static const host::LedgixApi none;
        if (directory.empty()) directory = host::programDirectory() + "drukfisk";
        if (directory.back() != '/') directory += '/';
        cli::Context ctx{none, directory, false, std::cout, std::cerr};
        return command->run(ctx, args);
    }

    host::LedgixLibrary& ledgix = host::processLedgix();
    if (!ledgix.load(library.empty() ? host::defaultLedgixPath()
                                     : std::filesystem::path(library))) {
        std::cerr << "ledgix-cli: cannot load the manager: " << ledgix.error() << "\n";
        return 1;
    }
    const host::LedgixApi& api = ledgix.api();
    if (directory.empty()) directory = host::programDirectory() + "drukfisk";
    if (directory.back() != '/') directory += '/';

    cli::Context ctx{api, directory, !terminal.empty(), std::cout, std::cerr};
    if (!terminal.empty()) {
        cli::startGiveUpTimer(waitSeconds);
        DfText address = api.dfUtworzTekst(terminal.data(), static_cast<int32_t>(terminal.size()));
        api.dfUstawIPTerminala(address);
        api.dfZwolnijTekst(address);
    }
    DfText dir = api.dfUtworzTekst(directory.data(), static_cast<int32_t>(directory.size()));
    int32_t rc = api.dfZaladujSterownik(dir);
    api.dfZwolnijTekst(dir);
    // A result code's text needs no printer: error-text goes on whatever the load gave.
    if (rc == 0 || std::string(command->name) == "error-text") rc = command->run(ctx, args);
    if (rc != 0 && rc != cli::kUsageError)
        std::cerr << "ledgix-cli: error " << rc << ": " << cli::errorText(api, rc) << "\n";
    api.dfZamknijPort();
    api.dfZwolnijSterownik();
    return rc == cli::kUsageError ? cli::kUsageExit : cli::exitCodeOf(rc);
}
