// --script FILE: plays the forms from FILE, as LEDGIX_UI_SCRIPT=FILE does.
#pragma once

#include <string>

namespace cli {

// Takes every "--script FILE" and "--script=FILE" out of argv (anywhere on
// the command line) and points LEDGIX_UI_SCRIPT at the file. False, with the
// reason, when FILE is missing or cannot be read.
bool takeScriptOption(int& argc, char** argv, std::string& error);

// The option's lines for the usage text.
const char* scriptOptionHelp();

}  // namespace cli
