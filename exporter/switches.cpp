#include "exporter/switches.h"

#include <cctype>

namespace dornval {

TaskSwitches parseSwitches(const std::vector<std::string>& arguments) {
    TaskSwitches switches;
    for (const std::string& argument : arguments) {
        std::string upper = argument;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "/EK") switches.doExport = true;
        if (upper == "/RD") switches.doDailyReport = true;
        if (upper == "/WDS") switches.doSalesExchange = true;
        if (upper == "/QVX") switches.doQvxSync = true;
    }
    return switches;
}

}  // namespace dornval
