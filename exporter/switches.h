// The task switches of the command line.
#pragma once

#include <string>
#include <vector>

namespace dornval {

struct TaskSwitches {
    bool doExport = false;         // "/EK"
    bool doDailyReport = false;    // "/RD"
    bool doSalesExchange = false;  // "/WDS"
    bool doQvxSync = false;        // "/QVX"
};

// Every argument, in upper case, that equals a switch exactly sets its flag;
// anything else is ignored.
TaskSwitches parseSwitches(const std::vector<std::string>& arguments);

}  // namespace dornval
