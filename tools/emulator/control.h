// The control channel's commands: one text line in, one line out ("OK ..." or
// "ERR ..."). Tests and people use them to switch faults, read and set the
// printer's state and fetch the bytes seen on the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/emulator/printer.h"
#include "tools/emulator/wire_recorder.h"

namespace emulator {

// What a control command may act on besides the printer.
struct Session {
    Printer& printer;
    WireRecorder& wire;
    std::string device;  // the line's device path
    bool quitRequested = false;
    bool paperCleared = false;  // the paper file must be emptied
};

struct ControlReply {
    std::string line;        // without the line end
    bool afterIdle = false;  // send only once the line has gone quiet
};

ControlReply executeControl(Session& session, std::string_view line);

// Splits a command line into words at blanks.
std::vector<std::string> splitWords(std::string_view line);

}  // namespace emulator
