// dornval: the unattended exporter. Started by a scheduler with task switches
// (/EK /RD /WDS /QVX); see exporter/README.md and dornval(1).
#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "exporter/main_routine.h"
#include "version/version.h"

int main(int argc, char** argv) {
    dornval::ProgramOptions options;
    std::string error;
    // A command line that is not understood never starts a run.
    if (!dornval::parseProgramOptions(argc, argv, options, error)) {
        std::cerr << "dornval: " << error << "\n" << dornval::programUsage();
        return dornval::kUsageExit;
    }
    if (options.help) {
        std::cout << dornval::programUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "dornval " LEDGIX_VERSION "\n";
        return 0;
    }
    // Nobody answers a window under a scheduler: messages go to standard error
    // unless the user asks for windows explicitly.
    const char* ui = std::getenv("LEDGIX_UI");
    if (ui == nullptr || *ui == '\0') setenv("LEDGIX_UI", "console", 1);
    dornval::ProgramContext context = dornval::processContext(options, std::cout, std::cerr);
    // Relative working folders of serwery.ini are taken from the chosen directory.
    if (context.directoryChosen && ::chdir(context.programDirectory.c_str()) != 0) {
        std::cerr << "dornval: " << context.programDirectory.string() << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bool failed = false;
    int result = dornval::runDornval(options.switches, context, &failed);
    curl_global_cleanup();
    return options.exitStatus && failed ? 1 : result;
}
