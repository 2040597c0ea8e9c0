// Bounds how long the command-line host waits for a terminal. Nobody sits in
// front of a scripted ledgix-cli to refuse the "wait another 15 seconds"
// prompt, and on the console that prompt answers "Tak" by default, so without
// a bound a terminal that never answers would hold the command for ever.
#pragma once

#include <string>

namespace cli {

// After `seconds` the process says so on standard error, writes `outLine`
// (when not empty: the JSON object of --json) on standard output and exits
// with 101 (no answer). 0 disables the bound.
void startGiveUpTimer(unsigned seconds, std::string outLine = {});

}  // namespace cli
