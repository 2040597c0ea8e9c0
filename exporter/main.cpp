// dornval: the unattended exporter. Started by a scheduler with task switches
// (/EK /RD /WDS /QVX); see exporter/README.md.
#include <curl/curl.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "exporter/main_routine.h"

int main(int argc, char** argv) {
    // Nobody answers a window under a scheduler: messages go to standard error
    // unless the user asks for windows explicitly.
    const char* ui = std::getenv("LEDGIX_UI");
    if (ui == nullptr || *ui == '\0') setenv("LEDGIX_UI", "console", 1);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    dornval::ProgramContext context = dornval::processContext(arguments, std::cout, std::cerr);
    int result = dornval::runDornval(arguments, context);
    curl_global_cleanup();
    return result;
}
