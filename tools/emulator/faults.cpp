// Switching faults on and off by name, and describing those in force.

#include "platform/command_line.h"
#include "tools/emulator/hex.h"
#include "tools/emulator/printer.h"

namespace emulator {

namespace {

// A stored count of -1 is shown as "every", which is how replyCount and refuse store "every time".
std::string countText(int count) {
    return count < 0 ? "every" : std::to_string(count);
}

// Narrows the platform parser's result to int; the bounds every caller here passes fit in an int.
std::optional<int> wholeNumber(const std::string& text, int min, int max) {
    const auto value = platform::parseWholeNumber(text, min, max);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// A count of replies to spoil: 1 when not given, 0 meaning every reply (-1).
std::optional<int> replyCount(const std::vector<std::string>& words, size_t index) {
    // Example: "garbage 00" has no COUNT word at index 2, so one reply is spoiled; "garbage 00 0"
    // gives -1, every reply.
    if (words.size() <= index) return 1;
    const auto count = wholeNumber(words[index], 0, 1'000'000);
    if (!count) return std::nullopt;
    return *count == 0 ? -1 : *count;
}

using Words = std::vector<std::string>;

// The faults without arguments.
std::string simpleFault(Printer& printer, const Words& words) {
    // Each name is tested on its own; the table sends only the names below to this function, so
    // exactly one branch takes effect.
    if (words.size() > 1) return "bad arguments for " + words[0];
    const std::string& name = words[0];
    Faults& faults = printer.faults();
    if (name == "silent") faults.silent = true;
    if (name == "offline") faults.offline = true;
    if (name == "online") faults.offline = false;
    // Paper goes through setPaperOut so the paper gets its marker line; the mechanism error is set
    // in the printer state directly.
    if (name == "paper-out") printer.setPaperOut(true);
    if (name == "paper-in") printer.setPaperOut(false);
    if (name == "mechanism-error") printer.state().mechanismError = true;
    if (name == "hangup") printer.requestHangup();
    // The field count is set relative to kRateCount, the count that clearFault restores and
    // describeFaults treats as normal.
    if (name == "info-too-many") faults.infoRates = kRateCount + 1;
    if (name == "info-too-few") faults.infoRates = 0;
    return "";
}

std::string paperOutAfter(Printer& printer, const Words& words) {
    // Takes exactly one argument: "paper-out-after 3" queues paper-out for three frames past those
    // received so far, and 0 runs the paper out at once.
    const auto frames = words.size() == 2 ? wholeNumber(words[1], 0, 1'000'000) : std::nullopt;
    if (!frames) return "bad arguments for " + words[0];
    if (*frames == 0)
        printer.setPaperOut(true);
    else
        printer.faults().delayed.push_back(
            {printer.framesReceived() + uint64_t(*frames), {"paper-out"}});
    return "";
}

std::string after(Printer& printer, const Words& words) {
    // Needs FRAMES and a known fault name; the named fault's own arguments are not checked here
    // when FRAMES is above 0.
    const auto frames = words.size() >= 3 ? wholeNumber(words[1], 0, 1'000'000) : std::nullopt;
    if (!frames || findFaultKind(words[2]) == nullptr) return "bad arguments for " + words[0];
    Words fault(words.begin() + 2, words.end());
    // With 0 frames the fault is applied at once, and its own error text, if any, is returned.
    if (*frames == 0) return printer.applyFault(fault);
    printer.faults().delayed.push_back(
        {printer.framesReceived() + uint64_t(*frames), std::move(fault)});
    return "";
}

std::string refuse(Printer& printer, const Words& words) {
    const size_t args = words.size() - 1;
    const std::string usage = "bad arguments for " + words[0];
    // Example: "refuse $l 5 2 3" lets two matching frames through, then refuses three of them with
    // error 5.
    if (args < 2 || args > 4 || words[1].empty()) return usage;
    const auto error = wholeNumber(words[2], 1, 99'999);
    // The literal 0 defaults become engaged optionals, so a missing SKIP or TIMES passes the check
    // below; a TIMES of 0 is stored as -1, every time.
    const auto skip = args >= 3 ? wholeNumber(words[3], 0, 1'000'000) : 0;
    const auto times = args >= 4 ? wholeNumber(words[4], 0, 1'000'000) : 0;
    if (!error || !skip || !times) return usage;
    printer.faults().refusals.push_back({words[1], *error, *skip, *times == 0 ? -1 : *times});
    return "";
}

std::string refuseNext(Printer& printer, const Words& words) {
    const auto error = words.size() == 2 ? wholeNumber(words[1], 1, 99'999) : std::nullopt;
    if (!error) return "bad arguments for " + words[0];
    // "*" matches any frame; skip 0 and times 1 make this a single refusal of the very next frame.
    printer.faults().refusals.push_back({"*", *error, 0, 1});
    return "";
}

std::string garbage(Printer& printer, const Words& words) {
    const std::string usage = "bad arguments for " + words[0];
    if (words.size() > 3) return usage;
    // Without HEX, or with "-", the default bytes are kept; "-" lets a COUNT follow without giving
    // bytes.
    std::string bytes(kDefaultGarbage, kDefaultGarbageLength);
    if (words.size() >= 2 && words[1] != "-") {
        const auto decoded = fromHex(words[1]);
        // An empty HEX word decodes to no bytes and is refused with the usage text.
        if (!decoded || decoded->empty()) return usage;
        // XON and XOFF would stop the other side's line.
        if (decoded->find_first_of(std::string{kXon, kXoff}) != std::string::npos) {
            return "garbage must not contain XON or XOFF";
        }
        bytes = *decoded;
    }
    // The bytes and count are stored only after every argument has passed, so a refused call
    // leaves the previous garbage setting in force.
    const auto count = replyCount(words, 2);
    if (!count) return usage;
    printer.faults().garbageBytes = bytes;
    printer.faults().garbage = *count;
    return "";
}

// unclosed, bad-close, bad-error-number: replies to spoil.
std::string spoiledReplies(Printer& printer, const Words& words) {
    // The count is read before the word count is checked, but both must pass; each of the three
    // names sets its own counter.
    const auto count = replyCount(words, 1);
    if (!count || words.size() > 2) return "bad arguments for " + words[0];
    Faults& faults = printer.faults();
    (words[0] == "unclosed"    ? faults.unclosed
     : words[0] == "bad-close" ? faults.badClose
                               : faults.badErrorNumber) = *count;
    return "";
}

std::string infoRates(Printer& printer, const Words& words) {
    // N from 0 to 20 replaces the number of rate and totalizer fields directly.
    const auto rates = words.size() == 2 ? wholeNumber(words[1], 0, 20) : std::nullopt;
    if (!rates) return "bad arguments for " + words[0];
    printer.faults().infoRates = *rates;
    return "";
}

std::string chunks(Printer& printer, const Words& words) {
    const std::string usage = "bad arguments for " + words[0];
    if (words.size() < 2 || words.size() > 3) return usage;
    const auto size = wholeNumber(words[1], 1, 65'536);
    // The default pause between pieces is 20 ms, the same value Faults::chunkDelayMs starts with.
    const auto delay = words.size() >= 3 ? wholeNumber(words[2], 0, 10'000) : 20;
    if (!size || !delay) return usage;
    printer.faults().chunkSize = *size;
    printer.faults().chunkDelayMs = *delay;
    return "";
}

std::string pace(Printer& printer, const Words& words) {
    const auto baud = words.size() == 2 ? wholeNumber(words[1], 0, 1'000'000) : std::nullopt;
    // 0 turns pacing off; otherwise any rate below 50 is refused.
    if (!baud || (*baud > 0 && *baud < 50)) return "bad arguments for " + words[0];
    printer.faults().paceBaud = *baud;
    return "";
}

std::string delay(Printer& printer, const Words& words) {
    const auto ms = words.size() == 2 ? wholeNumber(words[1], 0, 600'000) : std::nullopt;
    if (!ms) return "bad arguments for " + words[0];
    printer.faults().replyDelayMs = *ms;
    return "";
}

// The order here is the order faultHelp lists the faults in; findFaultKind returns the first entry
// whose name matches.
constexpr FaultKind kFaultKinds[] = {
    {"silent", "", "nothing is answered, nothing executed", simpleFault},
    {"offline", "", "only ENQ and DLE are answered", simpleFault},
    {"online", "", "back on line", simpleFault},
    {"paper-out", "", "the paper runs out", simpleFault},
    {"paper-in", "", "a new roll goes in", simpleFault},
    {"paper-out-after", "FRAMES", "the paper runs out after FRAMES more frames", paperOutAfter},
    {"mechanism-error", "", "the printing mechanism fails", simpleFault},
    {"refuse", "COMMAND ERROR [SKIP [TIMES]]",
     "refuse frames of COMMAND (\"$l\", \"23#s\", \"*\") with ERROR", refuse},
    {"refuse-next", "ERROR", "refuse the next frame with ERROR", refuseNext},
    {"garbage", "[HEX|- [COUNT]]", "send bytes before COUNT replies (0: every reply)", garbage},
    {"unclosed", "[COUNT]", "replies end ESC Z instead of ESC \\", spoiledReplies},
    {"bad-close", "[COUNT]", "ESC Z before the closing ESC \\", spoiledReplies},
    {"bad-error-number", "[COUNT]", "the error-number reply carries no number", spoiledReplies},
    {"info-rates", "N", "rate and totalizer fields of the information reply", infoRates},
    {"info-too-many", "", "one rate field too many in the information reply", simpleFault},
    {"info-too-few", "", "no rate fields in the information reply", simpleFault},
    {"chunks", "SIZE [DELAY_MS]", "write replies in pieces of SIZE bytes", chunks},
    {"pace", "BAUD", "take in and send bytes at this line speed (0: off)", pace},
    {"delay", "MS", "answer every frame MS milliseconds late", delay},
    {"hangup", "", "hang the line up once", simpleFault},
    {"after", "FRAMES NAME [ARGS...]", "inject fault NAME after FRAMES more frames", after},
};

}  // namespace

// A span over the static table, valid for the whole run of the program.
std::span<const FaultKind> faultKinds() {
    return kFaultKinds;
}

// Linear scan by exact, case-sensitive name.
const FaultKind* findFaultKind(std::string_view name) {
    for (const FaultKind& kind : kFaultKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

std::string faultHelp() {
    std::string text;
    for (const FaultKind& kind : kFaultKinds) {
        // Example: "  silent" is 8 characters, so 32 spaces follow and the description starts
        // after column 40; a head of 40 or more characters gets a single space.
        std::string head = std::string("  ") + kind.name + (*kind.usage ? " " : "") + kind.usage;
        text += head + std::string(head.size() < 40 ? 40 - head.size() : 1, ' ') +
                kind.description + "\n";
    }
    return text;
}

std::string Printer::applyFault(const std::vector<std::string>& words) {
    // words[0] is the fault name; the remaining words are passed on untouched for the kind's apply
    // function to check.
    if (words.empty()) return "no fault named";
    const FaultKind* kind = findFaultKind(words[0]);
    if (kind == nullptr) return "unknown fault " + words[0];
    return kind->apply(*this, words);
}

std::string Printer::clearFault(std::string_view name) {
    // An empty name or "all" clears every fault; otherwise only the groups that list the name are
    // cleared.
    const bool all = name.empty() || name == "all";
    bool known = all;
    // Matches the name against one group and records that the name was recognised, so the
    // unknown-fault text is not returned.
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view candidate : names) {
            if (all || name == candidate) {
                known = true;
                return true;
            }
        }
        return false;
    };
    if (is({"silent"})) faults_.silent = false;
    if (is({"offline", "online"})) faults_.offline = false;
    // Clearing any paper fault puts paper back in through setPaperOut, which prints its marker
    // line only if paper was out.
    if (is({"paper-out", "paper-in", "paper-out-after"})) setPaperOut(false);
    if (is({"mechanism-error"})) state_.mechanismError = false;
    if (is({"refuse", "refuse-next"})) faults_.refusals.clear();
    if (is({"garbage"})) faults_.garbage = 0;
    if (is({"unclosed"})) faults_.unclosed = 0;
    if (is({"bad-close"})) faults_.badClose = 0;
    if (is({"bad-error-number"})) faults_.badErrorNumber = 0;
    // Any of the three info names restores the normal field count, kRateCount.
    if (is({"info-rates", "info-too-many", "info-too-few"})) faults_.infoRates = kRateCount;
    if (is({"chunks"})) faults_.chunkSize = 0;
    if (is({"pace"})) faults_.paceBaud = 0;
    if (is({"delay"})) faults_.replyDelayMs = 0;
    if (is({"hangup"})) hangupRequested_ = false;
    // Clearing either "after" or "paper-out-after" empties the whole delayed list, including
    // faults queued by the other.
    if (is({"after", "paper-out-after"})) faults_.delayed.clear();
    return known ? "" : "unknown fault " + std::string(name);
}

std::string Printer::describeFaults() const {
    std::vector<std::string> active;
    if (faults_.silent) active.push_back("silent");
    if (faults_.offline) active.push_back("offline");
    if (state_.paperOut) active.push_back("paper-out");
    if (state_.mechanismError) active.push_back("mechanism-error");
    for (const RefuseRule& rule : faults_.refusals) {
        active.push_back("refuse=" + rule.command + "," + std::to_string(rule.error) + "," +
                         std::to_string(rule.skip) + "," + countText(rule.times));
    }
    if (faults_.garbage != 0) {
        active.push_back("garbage=" + toHex(faults_.garbageBytes) + "," +
                         countText(faults_.garbage));
    }
    if (faults_.unclosed != 0) active.push_back("unclosed=" + countText(faults_.unclosed));
    if (faults_.badClose != 0) active.push_back("bad-close=" + countText(faults_.badClose));
    if (faults_.badErrorNumber != 0) {
        active.push_back("bad-error-number=" + countText(faults_.badErrorNumber));
    }
    if (faults_.infoRates != kRateCount) {
        active.push_back("info-rates=" + std::to_string(faults_.infoRates));
    }
    if (faults_.chunkSize > 0) {
        active.push_back("chunks=" + std::to_string(faults_.chunkSize) + "," +
                         std::to_string(faults_.chunkDelayMs));
    }
    if (faults_.paceBaud > 0) active.push_back("pace=" + std::to_string(faults_.paceBaud));
    if (faults_.replyDelayMs > 0) active.push_back("delay=" + std::to_string(faults_.replyDelayMs));
    for (const DelayedFault& fault : faults_.delayed) {
        // Shows the frames still to go, counted from frames_.
        std::string text = "after=" + std::to_string(fault.atFrame - frames_);
        for (const std::string& word : fault.words) text += "," + word;
        active.push_back(text);
    }
    // Items are joined by single spaces, such as "silent refuse=$l,5,0,every"; "none" when nothing
    // is in force.
    if (active.empty()) return "none";
    std::string text;
    for (const std::string& item : active) text += (text.empty() ? "" : " ") + item;
    return text;
}

// Returns early when nothing changes, so repeated calls add no extra marker line to paper_.
void Printer::setPaperOut(bool out) {
    if (state_.paperOut == out) return;
    state_.paperOut = out;
    paper_.line(out ? "~~~~~~~~~~~ KONIEC PAPIERU ~~~~~~~~~~~~~"
                    : "~~~~~~~~~ NOWA ROLKA PAPIERU ~~~~~~~~~~~");
}

}  // namespace emulator
