// The program's main routine, apart from the process so tests can run it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "exporter/exporter.h"

namespace dornval {

// Prints the opening lines; with at least one argument runs the exporter;
// prints the closing lines. Always 0.
int runDornval(const std::vector<std::string>& arguments, const ProgramContext& context);

// The context of the running program: its directory (serwery.ini and the
// log), the plugin directory (--plugin-dir=DIR, else DORNVAL_PLUGIN_DIR, else
// the program's directory) and the SMTP options from the environment
// (DORNVAL_SMTP_CA_FILE, DORNVAL_SMTP_PLAIN_LOGIN=1, DORNVAL_SMTP_TIMEOUT).
ProgramContext processContext(const std::vector<std::string>& arguments, std::ostream& out,
                              std::ostream& err);

}  // namespace dornval
