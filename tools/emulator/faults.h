// Faults the emulator can inject, switched on from its command line and from
// the control channel. The line faults (chunks, pacing, delay, hang-up) are
// carried out by the server; the rest change what the printer does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/emulator/printer_state.h"

namespace emulator {

// Refuse frames whose command matches: "$l", "#c", a payload prefix such as
// "23#s", or "*" for any frame.
struct RefuseRule {
    std::string command;
    int error = 0;
    int skip = 0;    // matching frames let through first
    int times = -1;  // refusals left; -1: every time
};

// A fault that comes into force once a number of further frames has been
// received.
struct DelayedFault {
    uint64_t atFrame = 0;
    std::vector<std::string> words;
};

struct Faults {
    bool silent = false;   // nothing is answered, nothing executed
    bool offline = false;  // only ENQ and DLE are answered
    std::vector<RefuseRule> refusals;
    std::vector<DelayedFault> delayed;

    // One-shot reply faults: replies left to spoil; -1: every reply.
    int garbage = 0;
    std::string garbageBytes;
    int unclosed = 0;            // the reply frame ends ESC 'Z' instead of ESC '\'
    int badClose = 0;            // ESC 'Z' before the closing ESC '\'
    int badErrorNumber = 0;      // the "0#n" reply carries no number
    int infoRates = kRateCount;  // rate and totalizer fields of the "23#s" reply

    // Line faults, carried out by the server.
    int chunkSize = 0;  // replies written in pieces of this many bytes
    int chunkDelayMs = 20;
    int paceBaud = 0;  // bytes taken in and sent at this line speed
    int replyDelayMs = 0;
};

class Printer;

// One kind of fault: its name, its arguments and what it does, and the
// function that switches it on (words: the name, then the arguments; returns
// an error text, empty on success).
struct FaultKind {
    const char* name;
    const char* usage;
    const char* description;
    std::string (*apply)(Printer& printer, const std::vector<std::string>& words);
};

// Every fault, in the order the help lists them.
std::span<const FaultKind> faultKinds();
const FaultKind* findFaultKind(std::string_view name);
// One line per fault: name, arguments, what it does.
std::string faultHelp();

inline constexpr const char* kDefaultGarbage = "\xA5\x5A\x00\xC3\x7E";
inline constexpr size_t kDefaultGarbageLength = 5;

}  // namespace emulator
