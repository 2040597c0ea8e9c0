// ledgix-emulator: a Posnet Thermal or Optimus VIVO fiscal printer on a
// pseudo-terminal. Prints "DEVICE <path>" as the first line of its output and
// serves until told to quit or terminated.
#include <cstdio>
#include <iostream>

#include "tools/emulator/options.h"
#include "tools/emulator/printer.h"
#include "tools/emulator/pty_server.h"
#include "tools/emulator/wire_recorder.h"
#include "version/version.h"

int main(int argc, char** argv) {
    using namespace emulator;
    Options options;
    std::string error;
    // A bad command line prints the error and then the usage text, and exits with kUsageExit.
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "ledgix-emulator: " << error << "\n" << usage();
        return kUsageExit;
    }
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    if (options.version) {
        std::cout << "ledgix-emulator " LEDGIX_VERSION "\n";
        return 0;
    }
    Printer printer(options.model);
    // The unique number must be printable ASCII without '/' or ';', which frames use to end number
    // fields and to separate parameters.
    if (options.unique) {
        for (unsigned char c : *options.unique) {
            if (c < 0x20 || c >= 0x7F || c == '/' || c == ';') {
                std::cerr << "ledgix-emulator: bad --unique\n";
                return kUsageExit;
            }
        }
        printer.state().uniqueNumber = *options.unique;
    }
    if (options.clock) printer.clock().set(*options.clock);
    // --pace-baud is applied as a pace fault before any --fault, so a later "--fault pace=N"
    // replaces it; values 1 to 49 are refused here.
    if (options.paceBaud > 0) {
        error = printer.applyFault({"pace", std::to_string(options.paceBaud)});
        if (!error.empty()) {
            std::cerr << "ledgix-emulator: --pace-baud: " << error << "\n";
            return kUsageExit;
        }
    }
    // Faults apply in command-line order; the first one refused stops the emulator with
    // kUsageExit.
    for (const auto& fault : options.faults) {
        error = printer.applyFault(fault);
        if (!error.empty()) {
            std::cerr << "ledgix-emulator: --fault: " << error << "\n";
            return kUsageExit;
        }
    }
    WireRecorder wire;
    if (!options.wireLog.empty() && !wire.openLog(options.wireLog, error)) {
        std::cerr << "ledgix-emulator: " << error << "\n";
        return 1;
    }
    // Signal handlers are installed before the server starts.
    if (!PtyServer::installSignalHandlers(error)) {
        std::cerr << "ledgix-emulator: " << error << "\n";
        return 1;
    }
    PtyServer server(printer, wire, options);
    if (!server.start(error)) {
        std::cerr << "ledgix-emulator: " << error << "\n";
        return 1;
    }
    std::printf("DEVICE %s\n", server.device().c_str());
    // Flushed so that a process reading the pipe sees the DEVICE line before run() blocks.
    std::fflush(stdout);
    server.run();
    return 0;
}
