#include "tools/cli/script_option.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace cli {

bool applyScriptOption(Context& ctx, const std::vector<std::string>& args) {
    if (args.empty()) return true;
    if (args.size() != 2 || args[0] != "--script") {
        ctx.err << "ledgix-cli: unexpected argument: " << args[0] << "\n";
        return false;
    }
    if (!std::ifstream(args[1])) {
        ctx.err << "ledgix-cli: cannot read the script " << args[1] << "\n";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(args[1], ec);
    setenv("LEDGIX_UI_SCRIPT", (ec ? std::filesystem::path(args[1]) : path).c_str(), 1);
    // A position or answers left by a program that ran before are not this script's.
    unsetenv("LEDGIX_UI_SCRIPT_POSITION");
    unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
    return true;
}

}  // namespace cli
