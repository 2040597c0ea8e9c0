#include "tools/emulator/options.h"

#include <charconv>
#include <cstring>

namespace emulator {

const char* const kUsage =
    "usage: ledgix-emulator [options]\n"
    "  --model thermal|vivo     printer to play (default thermal: Posnet Thermal)\n"
    "  --link PATH              also make PATH a symlink to the device\n"
    "  --paper FILE             write what the printer prints to FILE (UTF-8)\n"
    "  --control SOCKET         serve control commands on this Unix socket\n"
    "  --wire-log FILE          log every byte received and sent, readably\n"
    "  --fault NAME[=ARG,...]   inject a fault from the start (repeatable)\n"
    "  --pace-baud BAUD         take in and send bytes at this line speed\n"
    "  --unique NUMBER          the printer's unique number\n"
    "  --clock 'YYYY-MM-DD HH:MM:SS'  set the printer's clock (default: host clock)\n"
    "The first line of standard output is \"DEVICE <path>\". See README.md.\n";

std::vector<std::string> faultWords(const std::string& faultText) {
    std::vector<std::string> words;
    const size_t equals = faultText.find('=');
    words.push_back(faultText.substr(0, equals));
    if (equals == std::string::npos) return words;
    std::string rest = faultText.substr(equals + 1);
    size_t start = 0;
    while (true) {
        const size_t comma = rest.find(',', start);
        words.push_back(rest.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        bool hasValue = false;
        if (const size_t equals = option.find('=');
            option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasValue = true;
        }
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (option == "--model") {
            if (value == "thermal")
                options.model = Model::Thermal;
            else if (value == "vivo")
                options.model = Model::Vivo;
            else {
                error = "unknown model " + value + " (thermal or vivo)";
                return false;
            }
        } else if (option == "--link") {
            options.link = value;
        } else if (option == "--paper") {
            options.paper = value;
        } else if (option == "--control") {
            options.control = value;
        } else if (option == "--wire-log") {
            options.wireLog = value;
        } else if (option == "--fault") {
            options.faults.push_back(faultWords(value));
        } else if (option == "--pace-baud") {
            int baud = 0;
            const auto [end, problem] =
                std::from_chars(value.data(), value.data() + value.size(), baud);
            if (problem != std::errc() || end != value.data() + value.size() || baud < 0) {
                error = "bad --pace-baud " + value;
                return false;
            }
            options.paceBaud = baud;
        } else if (option == "--unique") {
            options.unique = value;
        } else if (option == "--clock") {
            options.clock = DateTime::parse(value);
            if (!options.clock) {
                error = "bad --clock " + value + " (want YYYY-MM-DD HH:MM:SS)";
                return false;
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

}  // namespace emulator
