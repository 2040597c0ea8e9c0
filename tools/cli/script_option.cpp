#include "tools/cli/script_option.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace cli {

bool takeScriptOption(int& argc, char** argv, std::string& error) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string file;
        if (std::strcmp(argv[i], "--") == 0) {
            // Everything after "--" is an operand.
            while (i < argc) argv[kept++] = argv[i++];
            break;
        }
        if (std::strcmp(argv[i], "--script") == 0) {
            if (i + 1 >= argc) {
                error = "--script needs a file";
                return false;
            }
            file = argv[++i];
        } else if (std::strncmp(argv[i], "--script=", 9) == 0) {
            file = argv[i] + 9;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        if (file.empty() || ::access(file.c_str(), R_OK) != 0) {
            error = "cannot read the script " + file;
            return false;
        }
        // Absolute, so a library that changes directory still finds it; a
        // position or answers left by a program that ran before are not this
        // script's.
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(file, ec);
        setenv("LEDGIX_UI_SCRIPT", ec ? file.c_str() : path.c_str(), 1);
        unsetenv("LEDGIX_UI_SCRIPT_POSITION");
        unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

const char* scriptOptionHelp() {
    return "  --script FILE           play the dialogs from FILE (as LEDGIX_UI_SCRIPT=FILE);\n"
           "                          allowed before or after the command\n";
}

}  // namespace cli
