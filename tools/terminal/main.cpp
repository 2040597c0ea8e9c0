// ledgix-terminal: the terminal end of the remote-terminal protocol. Serves
// the workstations' calls with this machine's ledgix.so and printer.
//
// The protocol has no authentication: anyone who can reach the port can print
// and run fiscal reports. The terminal therefore listens only on the
// addresses given (loopback by default) and serves only the client addresses
// it is told to allow (loopback by default).
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/command_line.h"
#include "tools/host/ledgix_api.h"
#include "tools/terminal/call_executor.h"
#include "tools/terminal/listener.h"
#include "tools/terminal/service_log.h"
#include "tools/terminal/stopping.h"
#include "version/version.h"

namespace {

// Set before the handlers are installed; onSignal only writes to it.
int g_stopDescriptor = -1;

// write is async-signal-safe; one byte in the server's stop pipe ends serve() and every client. A
// failed write is ignored because a handler cannot act on it.
void onSignal(int) {
    char byte = 's';
    ssize_t ignored = ::write(g_stopDescriptor, &byte, 1);
    (void)ignored;
}

// The ids in kOptions, dispatched by the switch in main.
enum OptionId {
    Dir,
    Listen,
    Allow,
    Port,
    Library,
    MaxClients,
    IdleTimeout,
    LineTimeout,
    Help,
    Version
};

// Parsed by platform::parseCommandLine and listed in usage() through platform::optionHelp.
constexpr platform::OptionSpec kOptions[] = {
    {Dir, "dir", 0, "DIR",
     "the \"drukfisk\" directory of this machine's ledgix.ini and "
     "drivers\n" LEDGIX_DEFAULT_DIR_TEXT("ledgix-terminal")},
    {Listen, "listen", 0, "ADDRESS", "an address to listen on (repeatable; default 127.0.0.1)"},
    {Allow, "allow", 0, "ADDRESS[/BITS]",
     "a client address or network allowed to connect (repeatable;\n"
     "default 127.0.0.0/8 and ::1)"},
    {Port, "port", 0, "PORT", "the TCP port (default 9200, the port workstations use)"},
    {Library, "library", 0, "PATH", "the manager library (default: the installed ledgix.so)"},
    {MaxClients, "max-clients", 0, "N", "connections served at once (default 64)"},
    {IdleTimeout, "idle-timeout", 0, "S",
     "close a connection without a request for S seconds (default 43200)"},
    {LineTimeout, "line-timeout", 0, "S",
     "close a connection whose request line is not finished in S seconds\n(default 60)"},
    {Help, "help", 'h', nullptr, "show this help and exit"},
    {Version, "version", 0, nullptr, "show the version and exit"},
};

std::string usage() {
    return "usage: ledgix-terminal [--dir DIR] [--listen ADDRESS]... [--allow ADDRESS[/BITS]]...\n"
           "                       [--port PORT] [--library PATH]\n\n"
           "Serves the remote-terminal protocol: workstations whose manager was given this\n"
           "machine's address (dfUstawIPTerminala, or ledgix-cli --terminal) print on this\n"
           "machine's printer.\n\n" +
           platform::optionHelp(kOptions) +
           "\nThe protocol has no authentication: allow only the workstations you trust, on a\n"
           "network you trust.\n";
}

using platform::kUsageExit;

}  // namespace

// Parses and checks options, loads the manager, builds the executor and server, listens, installs
// the signal handlers, serves until stopped, then hands the executor to stopWithin.
int main(int argc, char** argv) {
    std::string directory, library;
    terminal::ServerOptions options;
    std::vector<std::string> listen, allow;
    platform::CommandLine parsed;
    std::string error;
    if (!platform::parseCommandLine(argc, argv, kOptions, platform::Operands::Refused, parsed,
                                    error)) {
        std::cerr << "ledgix-terminal: " << error << "\n" << usage();
        return kUsageExit;
    }
    // Options apply in the order given: Help or Version exits at once, and a repeated --dir or
    // --library keeps the last value.
    for (const platform::ParsedOption& option : parsed.options) {
        switch (option.definition->id) {
            case Help:
                std::cout << usage();
                return 0;
            case Version:
                std::cout << "ledgix-terminal " LEDGIX_VERSION "\n";
                return 0;
            case Dir:
                directory = option.value;
                break;
            case Library:
                library = option.value;
                break;
            case Listen:
                listen.push_back(option.value);
                break;
            case Allow:
                allow.push_back(option.value);
                break;
            case Port: {
                // The range 1..65535 means the cast to unsigned short cannot truncate.
                const auto port = platform::parseWholeNumber(option.value, 1, 65535);
                if (!port) {
                    std::cerr << "ledgix-terminal: bad port " << option.value << "\n";
                    return kUsageExit;
                }
                options.port = static_cast<unsigned short>(*port);
                break;
            }
            case MaxClients:
            case IdleTimeout:
            case LineTimeout: {
                // The shared range refuses 0 for the client limit and both timeouts; 1,000,000 s
                // is well within int64 milliseconds.
                const auto value = platform::parseWholeNumber(option.value, 1, 1'000'000);
                if (!value) {
                    std::cerr << "ledgix-terminal: bad --" << option.definition->name << " "
                              << option.value << "\n";
                    return kUsageExit;
                }
                if (option.definition->id == MaxClients)
                    options.maxClients = static_cast<size_t>(*value);
                if (option.definition->id == IdleTimeout)
                    options.idleTimeout = std::chrono::seconds(*value);
                if (option.definition->id == LineTimeout)
                    options.lineTimeout = std::chrono::seconds(*value);
                break;
            }
        }
    }
    // Given addresses replace the defaults instead of adding to them; --allow likewise starts from
    // an empty filter, dropping the loopback default.
    if (!listen.empty()) options.listenAddresses = listen;
    if (!allow.empty()) {
        options.allowed = terminal::AddressFilter();
        for (const auto& a : allow) {
            // The first address the filter refuses ends the program with kUsageExit.
            if (!options.allowed.add(a)) {
                std::cerr << "ledgix-terminal: bad client address " << a << "\n";
                return kUsageExit;
            }
        }
    }
    if (directory.empty()) directory = host::defaultDriverDirectory();
    if (directory.back() != '/') directory += '/';

    // Overwrite 0 keeps an LEDGIX_UI already in the environment.
    setenv("LEDGIX_UI", "console", 0);
    host::LedgixLibrary& ledgix = host::processLedgix();
    // An empty --library means the default path; failing to load exits with 1 before any socket is
    // opened.
    if (!ledgix.load(library.empty() ? host::defaultLedgixPath()
                                     : std::filesystem::path(library))) {
        std::cerr << "ledgix-terminal: cannot load the manager: " << ledgix.error() << "\n";
        return 1;
    }
    terminal::ServiceLog log(std::cerr);
    terminal::CallExecutor executor(ledgix.api(), directory);
    executor.setLog(&log);
    // executor is declared before server, so it is destroyed after the server's destructor has
    // joined every client thread that may still call it.
    terminal::TerminalServer server(
        options,
        [&](uint64_t client, std::string_view line) { return executor.execute(client, line); },
        [&](uint64_t client) { executor.clientGone(client); }, log);
    try {
        server.listen();
    } catch (const std::exception& e) {
        log.write(terminal::ServiceLog::Error, std::string("cannot listen: ") + e.what());
        // The server's destructor closes any sockets bound before the failure.
        return 1;
    }
    // Signals are hooked only after listen, so one that arrives earlier takes its default action.
    g_stopDescriptor = server.stopDescriptor();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Ignoring SIGPIPE backs up MSG_NOSIGNAL for any other write to a closed socket.
    signal(SIGPIPE, SIG_IGN);
    for (const auto& a : options.listenAddresses)
        log.write(terminal::ServiceLog::Notice,
                  "listening on " + a + " port " + std::to_string(options.port));
    server.serve();
    // Client threads are shut down but still running here; they are joined when server is
    // destroyed on return.
    terminal::stopWithin(executor, log, terminal::kStopWait);
    return 0;
}
