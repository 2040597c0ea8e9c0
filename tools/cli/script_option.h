// "--script FILE" among a command's arguments: a shortcut for
// LEDGIX_UI_SCRIPT, played from its first line by the forms the command opens.
#pragma once

#include <string>
#include <vector>

#include "tools/cli/commands.h"

namespace cli {

// The usage text of the option, for a command's arguments.
inline constexpr const char* kScriptArguments = "[--script FILE]";

// Points LEDGIX_UI_SCRIPT at FILE when the arguments are "--script FILE" and
// starts it from its head. False after a message for anything else, or for a
// file that cannot be read.
bool applyScriptOption(Context& ctx, const std::vector<std::string>& args);

}  // namespace cli
