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

#include "tools/host/ledgix_api.h"
#include "tools/terminal/call_executor.h"
#include "tools/terminal/listener.h"
#include "tools/terminal/service_log.h"
#include "tools/terminal/stopping.h"

namespace {

int g_stopDescriptor = -1;

void onSignal(int) {
    char byte = 's';
    ssize_t ignored = ::write(g_stopDescriptor, &byte, 1);
    (void)ignored;
}

const char* const kUsage =
    "usage: ledgix-terminal [--dir DIR] [--listen ADDRESS]... [--allow ADDRESS[/BITS]]...\n"
    "                       [--port PORT] [--library PATH]\n\n"
    "Serves the remote-terminal protocol: workstations whose manager was given this\n"
    "machine's address (dfUstawIPTerminala, or ledgix-cli --terminal) print on this\n"
    "machine's printer.\n\n"
    "  --dir DIR        the \"drukfisk\" directory of this machine's ledgix.ini and drivers\n"
    "                   (default: drukfisk/ beside ledgix-terminal)\n"
    "  --listen ADDR    an address to listen on (repeatable; default 127.0.0.1)\n"
    "  --allow ADDR     a client address or network allowed to connect (repeatable;\n"
    "                   default 127.0.0.0/8 and ::1)\n"
    "  --port PORT      the TCP port (default 9200, the port workstations use)\n"
    "  --library PATH   the manager library (default: ledgix.so beside ledgix-terminal)\n"
    "  --max-clients N  connections served at once (default 64)\n"
    "  --idle-timeout S close a connection without a request for S seconds (default 43200)\n"
    "  --line-timeout S close a connection whose request line is not finished in S seconds\n"
    "                   (default 60)\n\n"
    "The protocol has no authentication: allow only the workstations you trust, on a\n"
    "network you trust.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string directory, library;
    terminal::ServerOptions options;
    std::vector<std::string> listen, allow;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--dir" && hasValue) {
            directory = argv[++i];
        } else if (arg == "--library" && hasValue) {
            library = argv[++i];
        } else if (arg == "--listen" && hasValue) {
            listen.push_back(argv[++i]);
        } else if (arg == "--allow" && hasValue) {
            allow.push_back(argv[++i]);
        } else if (arg == "--port" && hasValue) {
            int port = std::atoi(argv[++i]);
            if (port <= 0 || port > 65535) {
                std::cerr << "ledgix-terminal: bad port " << argv[i] << "\n";
                return 2;
            }
            options.port = static_cast<unsigned short>(port);
        } else if ((arg == "--max-clients" || arg == "--idle-timeout" || arg == "--line-timeout") &&
                   hasValue) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || value <= 0 || value > 1'000'000) {
                std::cerr << "ledgix-terminal: bad " << arg << " " << argv[i] << "\n";
                return 2;
            }
            if (arg == "--max-clients") options.maxClients = static_cast<size_t>(value);
            if (arg == "--idle-timeout") options.idleTimeout = std::chrono::seconds(value);
            if (arg == "--line-timeout") options.lineTimeout = std::chrono::seconds(value);
        } else {
            std::cerr << "ledgix-terminal: unexpected argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (!listen.empty()) options.listenAddresses = listen;
    if (!allow.empty()) {
        options.allowed = terminal::AddressFilter();
        for (const auto& a : allow) {
            if (!options.allowed.add(a)) {
                std::cerr << "ledgix-terminal: bad client address " << a << "\n";
                return 2;
            }
        }
    }
    if (directory.empty()) directory = host::programDirectory() + "drukfisk";
    if (directory.back() != '/') directory += '/';

    setenv("LEDGIX_UI", "console", 0);
    host::LedgixLibrary& ledgix = host::processLedgix();
    if (!ledgix.load(library.empty() ? host::defaultLedgixPath()
                                     : std::filesystem::path(library))) {
        std::cerr << "ledgix-terminal: cannot load the manager: " << ledgix.error() << "\n";
        return 1;
    }
    terminal::ServiceLog log(std::cerr);
    terminal::CallExecutor executor(ledgix.api(), directory);
    executor.setLog(&log);
    terminal::TerminalServer server(
        options,
        [&](uint64_t client, std::string_view line) { return executor.execute(client, line); },
        [&](uint64_t client) { executor.clientGone(client); }, log);
    try {
        server.listen();
    } catch (const std::exception& e) {
        log.write(terminal::ServiceLog::Error, std::string("cannot listen: ") + e.what());
        return 1;
    }
    g_stopDescriptor = server.stopDescriptor();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    for (const auto& a : options.listenAddresses)
        log.write(terminal::ServiceLog::Notice,
                  "listening on " + a + " port " + std::to_string(options.port));
    server.serve();
    terminal::stopWithin(executor, log, terminal::kStopWait);
    return 0;
}
