// Switching faults on and off by name, and describing those in force.
#include <charconv>

#include "tools/emulator/hex.h"
#include "tools/emulator/printer.h"

namespace emulator {

namespace {

std::optional<int> wholeNumber(const std::string& text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// A count of replies to spoil: 1 when not given, 0 meaning every reply (-1).
std::optional<int> replyCount(const std::vector<std::string>& words, size_t index) {
    if (words.size() <= index) return 1;
    const auto count = wholeNumber(words[index], 0, 1'000'000);
    if (!count) return std::nullopt;
    return *count == 0 ? -1 : *count;
}

constexpr const char* kFaultNames[] = {
    "silent",
    "offline",
    "online",
    "paper-out",
    "paper-in",
    "paper-out-after",
    "mechanism-error",
    "refuse",
    "refuse-next",
    "garbage",
    "unclosed",
    "bad-close",
    "bad-error-number",
    "info-rates",
    "info-too-many",
    "info-too-few",
    "chunks",
    "pace",
    "delay",
    "hangup",
    "after",
};

bool knownFault(const std::string& name) {
    for (const char* known : kFaultNames) {
        if (name == known) return true;
    }
    return false;
}

std::string countText(int count) {
    return count < 0 ? "every" : std::to_string(count);
}

}  // namespace

std::string Printer::applyFault(const std::vector<std::string>& words) {
    if (words.empty()) return "no fault named";
    const std::string& name = words[0];
    const size_t args = words.size() - 1;
    auto tooMany = [&](size_t allowed) { return args > allowed; };
    const std::string usage = "bad arguments for " + name;

    if (name == "silent" || name == "offline" || name == "online" || name == "paper-out" ||
        name == "paper-in" || name == "mechanism-error" || name == "hangup" ||
        name == "info-too-many" || name == "info-too-few") {
        if (tooMany(0)) return usage;
        if (name == "silent") faults_.silent = true;
        if (name == "offline") faults_.offline = true;
        if (name == "online") faults_.offline = false;
        if (name == "paper-out") setPaperOut(true);
        if (name == "paper-in") setPaperOut(false);
        if (name == "mechanism-error") state_.mechanismError = true;
        if (name == "hangup") hangupRequested_ = true;
        if (name == "info-too-many") faults_.infoRates = kRateCount + 1;
        if (name == "info-too-few") faults_.infoRates = 0;
        return "";
    }
    if (name == "paper-out-after") {
        const auto frames = args == 1 ? wholeNumber(words[1], 0, 1'000'000) : std::nullopt;
        if (!frames) return usage;
        if (*frames == 0)
            setPaperOut(true);
        else
            faults_.delayed.push_back({frames_ + uint64_t(*frames), {"paper-out"}});
        return "";
    }
    if (name == "after") {
        const auto frames = args >= 2 ? wholeNumber(words[1], 0, 1'000'000) : std::nullopt;
        if (!frames || !knownFault(words[2])) return usage;
        std::vector<std::string> fault(words.begin() + 2, words.end());
        if (*frames == 0) return applyFault(fault);
        faults_.delayed.push_back({frames_ + uint64_t(*frames), std::move(fault)});
        return "";
    }
    if (name == "refuse") {
        if (args < 2 || tooMany(4) || words[1].empty()) return usage;
        const auto error = wholeNumber(words[2], 1, 99'999);
        const auto skip = args >= 3 ? wholeNumber(words[3], 0, 1'000'000) : 0;
        const auto times = args >= 4 ? wholeNumber(words[4], 0, 1'000'000) : 0;
        if (!error || !skip || !times) return usage;
        faults_.refusals.push_back({words[1], *error, *skip, *times == 0 ? -1 : *times});
        return "";
    }
    if (name == "refuse-next") {
        const auto error = args == 1 ? wholeNumber(words[1], 1, 99'999) : std::nullopt;
        if (!error) return usage;
        faults_.refusals.push_back({"*", *error, 0, 1});
        return "";
    }
    if (name == "garbage") {
        if (tooMany(2)) return usage;
        std::string bytes(kDefaultGarbage, kDefaultGarbageLength);
        if (args >= 1 && words[1] != "-") {
            const auto decoded = fromHex(words[1]);
            if (!decoded || decoded->empty()) return usage;
            // XON and XOFF would stop the other side's line.
            if (decoded->find_first_of(std::string{kXon, kXoff}) != std::string::npos) {
                return "garbage must not contain XON or XOFF";
            }
            bytes = *decoded;
        }
        const auto count = replyCount(words, 2);
        if (!count) return usage;
        faults_.garbageBytes = bytes;
        faults_.garbage = *count;
        return "";
    }
    if (name == "unclosed" || name == "bad-close" || name == "bad-error-number") {
        const auto count = replyCount(words, 1);
        if (!count || tooMany(1)) return usage;
        (name == "unclosed"    ? faults_.unclosed
         : name == "bad-close" ? faults_.badClose
                               : faults_.badErrorNumber) = *count;
        return "";
    }
    if (name == "info-rates") {
        const auto rates = args == 1 ? wholeNumber(words[1], 0, 20) : std::nullopt;
        if (!rates) return usage;
        faults_.infoRates = *rates;
        return "";
    }
    if (name == "chunks") {
        if (args < 1 || tooMany(2)) return usage;
        const auto size = wholeNumber(words[1], 1, 65'536);
        const auto delay = args >= 2 ? wholeNumber(words[2], 0, 10'000) : 20;
        if (!size || !delay) return usage;
        faults_.chunkSize = *size;
        faults_.chunkDelayMs = *delay;
        return "";
    }
    if (name == "pace") {
        const auto baud = args == 1 ? wholeNumber(words[1], 0, 1'000'000) : std::nullopt;
        if (!baud || (*baud > 0 && *baud < 50)) return usage;
        faults_.paceBaud = *baud;
        return "";
    }
    if (name == "delay") {
        const auto ms = args == 1 ? wholeNumber(words[1], 0, 600'000) : std::nullopt;
        if (!ms) return usage;
        faults_.replyDelayMs = *ms;
        return "";
    }
    return "unknown fault " + name;
}

std::string Printer::clearFault(std::string_view name) {
    const bool all = name.empty() || name == "all";
    bool known = all;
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
    if (is({"paper-out", "paper-in", "paper-out-after"})) setPaperOut(false);
    if (is({"mechanism-error"})) state_.mechanismError = false;
    if (is({"refuse", "refuse-next"})) faults_.refusals.clear();
    if (is({"garbage"})) faults_.garbage = 0;
    if (is({"unclosed"})) faults_.unclosed = 0;
    if (is({"bad-close"})) faults_.badClose = 0;
    if (is({"bad-error-number"})) faults_.badErrorNumber = 0;
    if (is({"info-rates", "info-too-many", "info-too-few"})) faults_.infoRates = kRateCount;
    if (is({"chunks"})) faults_.chunkSize = 0;
    if (is({"pace"})) faults_.paceBaud = 0;
    if (is({"delay"})) faults_.replyDelayMs = 0;
    if (is({"hangup"})) hangupRequested_ = false;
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
        std::string text = "after=" + std::to_string(fault.atFrame - frames_);
        for (const std::string& word : fault.words) text += "," + word;
        active.push_back(text);
    }
    if (active.empty()) return "none";
    std::string text;
    for (const std::string& item : active) text += (text.empty() ? "" : " ") + item;
    return text;
}

void Printer::setPaperOut(bool out) {
    if (state_.paperOut == out) return;
    state_.paperOut = out;
    paper_.line(out ? "~~~~~~~~~~~ KONIEC PAPIERU ~~~~~~~~~~~~~"
                    : "~~~~~~~~~ NOWA ROLKA PAPIERU ~~~~~~~~~~~");
}

}  // namespace emulator
