// The program's main routine, apart from the process so tests can run it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "exporter/exporter.h"

namespace dornval {

// Prints the opening lines; with at least one argument runs the exporter;
// prints the closing lines. Always 0; `failed`, when given, is set when a task
// failed or the run ended on an error.
int runDornval(const std::vector<std::string>& arguments, const ProgramContext& context,
               bool* failed = nullptr);

// The context of the running program: its working directory (serwery.ini and
// the log: --dir, else DORNVAL_DIR, else the program's directory), the plugin
// directory (--plugin-dir, else DORNVAL_PLUGIN_DIR, else the program's
// directory, or the installed plugin directory for the installed program) and
// the SMTP options from the environment (DORNVAL_SMTP_CA_FILE,
// DORNVAL_SMTP_PLAIN_LOGIN=1, DORNVAL_SMTP_TIMEOUT). Both directories are
// made absolute.
ProgramContext processContext(const ProgramOptions& options, std::ostream& out, std::ostream& err);

}  // namespace dornval
