/*
 * Turns one control-channel line into one reply. executeControl splits the line into words and
 * looks the first word up in the kCommands table, then calls that entry's handler with the
 * Session, all the words and the entry's usage text. Handlers read or change the Printer's state
 * and clock or the WireRecorder, and answer "OK" with optional text or "ERR" with a reason. Some
 * commands only set Session flags (quitRequested, paperCleared) or afterIdle on the reply, and the
 * caller acts on them. Amounts are read with parseFixed and written with formatFixed at two
 * decimal places.
 */
#include "tools/emulator/control.h"

#include <charconv>

#include "tools/emulator/decimal.h"
#include "tools/emulator/hex.h"
#include "tools/emulator/mazovia.h"

namespace emulator {

namespace {

// An empty text gives a bare "OK", otherwise "OK " plus the text; afterIdle stays false, so the
// reply goes out at once.
ControlReply ok(std::string text = {}) {
    return {text.empty() ? "OK" : "OK " + text, false};
}
ControlReply err(std::string text) {
    return {"ERR " + text, false};
}

std::optional<int64_t> wholeArgument(const std::string& text) {
    return parseWhole(text);
}

// Rejoins the words from index `first` with single spaces, so runs of blanks in the line become
// one space: {"unique","set","AB","12"} from 2 gives "AB 12". A `first` at or past the end gives
// "".
std::string joinFrom(const std::vector<std::string>& words, size_t first) {
    std::string text;
    for (size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

// Each rate at two decimal places, separated by single spaces, in the order of state.rates.
std::string ratesText(const PrinterState& state) {
    std::string text;
    for (int64_t rate : state.rates) text += (text.empty() ? "" : " ") + formatFixed(rate, 2);
    return text;
}

// Puts a 'T' between the first 10 characters of the time text and the characters from index 11 on,
// so the character at index 10 is replaced. Counters are listed whole and totals at two decimals,
// each list comma-separated.
std::string recordText(const DailyRecord& record) {
    std::string text = "kind=" + std::to_string(record.kind) +
                       " at=" + record.at.text().substr(0, 10) + "T" + record.at.text().substr(11) +
                       " counters=";
    for (size_t i = 0; i < record.counters.size(); ++i) {
        text += (i ? "," : "") + std::to_string(record.counters[i]);
    }
    text += " totals=";
    for (size_t i = 0; i < record.totals.size(); ++i) {
        text += (i ? "," : "") + formatFixed(record.totals[i], 2);
    }
    return text;
}

// With no argument, replies with the hex of the bytes received or sent. "clear" empties only that
// direction, and "wire clear" empties both.
ControlReply wireCommand(WireRecorder& wire, bool received, const std::vector<std::string>& words) {
    if (words.size() == 1) return ok(toHex(received ? wire.receivedBytes() : wire.sentBytes()));
    if (words.size() == 2 && words[1] == "clear") {
        if (received)
            wire.clearReceived();
        else
            wire.clearSent();
        return ok();
    }
    return err("usage: " + words[0] + " [clear]");
}

// "set" takes the date and time as two words and rejoins them with a space for DateTime::parse.
// "host" makes the clock follow the host. Each form that succeeds replies with the clock's current
// time.
ControlReply clockCommand(Printer& printer, const std::vector<std::string>& words) {
    if (words.size() == 1) return ok(printer.clock().now().text());
    if (words.size() == 2 && words[1] == "host") {
        printer.clock().followHost();
        return ok(printer.clock().now().text());
    }
    if (words.size() == 4 && words[1] == "set") {
        const auto time = DateTime::parse(words[2] + " " + words[3]);
        if (!time) return err("bad date and time; want YYYY-MM-DD HH:MM:SS");
        printer.clock().set(*time);
        return ok(printer.clock().now().text());
    }
    return err("usage: clock [set YYYY-MM-DD HH:MM:SS | host]");
}

// words[1] is only read once size 1 has returned. Exactly kRateCount values must follow "set".
// Each must be 0..kRateExempt or exactly kRateUnused. state.rates is replaced only after every
// value passes, so a bad value leaves all the rates unchanged.
ControlReply ratesCommand(PrinterState& state, const std::vector<std::string>& words) {
    if (words.size() == 1) return ok(ratesText(state));
    if (words[1] != "set" || words.size() != 2 + kRateCount) {
        return err("usage: rates [set A B C D E F G] (100 exempt, 101 unused)");
    }
    std::array<int64_t, kRateCount> rates{};
    for (int i = 0; i < kRateCount; ++i) {
        const auto rate = parseFixed(words[2 + i], 2);
        if (!rate || *rate < 0 || (*rate > kRateExempt && *rate != kRateUnused)) {
            return err("bad rate " + words[2 + i]);
        }
        rates[i] = *rate;
    }
    state.rates = rates;
    return ok(ratesText(state));
}

ControlReply recordCommand(PrinterState& state, const std::vector<std::string>& words) {
    // record N | record add KIND YYYY-MM-DD HH:MM:SS C1 C2 C3 T1 .. T8
    if (words.size() == 2) {
        const auto index = wholeArgument(words[1]);
        // N counts from 1, so "record 1" is state.records[0]; 0, a negative value or a value past
        // the count is refused.
        if (!index || *index < 1 || size_t(*index) > state.records.size()) {
            return err("no such record");
        }
        return ok(recordText(state.records[size_t(*index - 1)]));
    }
    // 16 words: "record", "add" and KIND, then DATE and TIME, then three counters and eight
    // totals. So counters start at words[5] and totals at words[8].
    if (words.size() == 3 + 2 + 3 + 8 && words[1] == "add") {
        DailyRecord record;
        const auto kind = wholeArgument(words[2]);
        const auto at = DateTime::parse(words[3] + " " + words[4]);
        if (!kind || !at) return err("bad kind or date");
        record.kind = int(*kind);
        record.at = *at;
        for (size_t i = 0; i < 3; ++i) {
            const auto value = wholeArgument(words[5 + i]);
            if (!value) return err("bad counter " + words[5 + i]);
            record.counters[i] = *value;
        }
        for (size_t i = 0; i < 8; ++i) {
            const auto value = parseFixed(words[8 + i], 2);
            if (!value) return err("bad amount " + words[8 + i]);
            record.totals[i] = *value;
        }
        // Keeps the records ordered by time. The scan passes every record not later than the new
        // one, so a record with an equal time goes after those already there. The reply is the new
        // count.
        auto place = state.records.begin();
        while (place != state.records.end() && !(record.at < place->at)) ++place;
        state.records.insert(place, record);
        return ok(std::to_string(state.records.size()));
    }
    return err("usage: record N | record add KIND DATE TIME C1 C2 C3 T1..T8");
}

// Only receipt, daily and ram-resets can be set, and not below 0. receipts-today and
// cancelled-today are reported but only read. After a set, every counter is reported.
ControlReply countersCommand(PrinterState& state, const std::vector<std::string>& words) {
    if (words.size() == 4 && words[1] == "set") {
        const auto value = wholeArgument(words[3]);
        if (!value || *value < 0) return err("bad number");
        if (words[2] == "receipt")
            state.receiptCounter = int(*value);
        else if (words[2] == "daily")
            state.dailyReportCounter = int(*value);
        else if (words[2] == "ram-resets")
            state.ramResets = int(*value);
        else
            return err("counters: receipt, daily, ram-resets");
    } else if (words.size() != 1) {
        return err("usage: counters [set receipt|daily|ram-resets N]");
    }
    return ok("receipt=" + std::to_string(state.receiptCounter) +
              " daily=" + std::to_string(state.dailyReportCounter) +
              " receipts-today=" + std::to_string(state.receiptsToday) +
              " cancelled-today=" + std::to_string(state.cancelledToday) +
              " ram-resets=" + std::to_string(state.ramResets));
}

}  // namespace

// Blank, tab, CR and LF all separate words. Runs of them collapse, so no word is ever empty, and a
// blank line gives an empty vector.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

namespace {

using Words = std::vector<std::string>;

// One entry of the command table. run gets all the words, the command name included at words[0],
// and the entry's usage for its error reply.
struct ControlCommand {
    const char* name;
    const char* usage;  // "NAME ARGS", as the error of a wrong use shows it
    ControlReply (*run)(Session& session, const Words& words, const char* usage);
};

ControlReply usageError(const char* usage) {
    return err(std::string("usage: ") + usage);
}

// "clear" takes at most one NAME, and an empty name is passed when none is given. Any other words
// go whole, without "fault", to applyFault. An empty problem string means success, and the reply
// then lists the faults in force.
ControlReply faultCommand(Session& session, const Words& words, const char* usage) {
    Printer& printer = session.printer;
    const size_t args = words.size() - 1;
    if (args == 0) return usageError(usage);
    std::string problem;
    if (words[1] == "clear") {
        if (args > 2) return err("usage: fault clear [NAME]");
        problem = printer.clearFault(args == 2 ? words[2] : "");
    } else {
        problem = printer.applyFault(Words(words.begin() + 1, words.end()));
    }
    return problem.empty() ? ok(printer.describeFaults()) : err(problem);
}

// Setting N also sets lastCommandOk, true only for 0. Any form other than no argument or "set N"
// gets the usage error.
ControlReply errorCommand(Session& session, const Words& words, const char* usage) {
    PrinterState& state = session.printer.state();
    if (words.size() == 1) return ok(std::to_string(state.lastError));
    const auto value =
        words.size() == 3 && words[1] == "set" ? wholeArgument(words[2]) : std::nullopt;
    if (!value) return usageError(usage);
    state.lastError = int(*value);
    state.lastCommandOk = *value == 0;
    return ok(std::to_string(state.lastError));
}

// Clearing empties the paper in memory and sets paperCleared, which asks the caller to empty the
// paper file as well.
ControlReply paperCommand(Session& session, const Words& words, const char* usage) {
    Printer& printer = session.printer;
    if (words.size() == 1) return ok(toHex(printer.paper().text()));
    if (words.size() == 2 && words[1] == "clear") {
        printer.paper().clear();
        session.paperCleared = true;
        return ok();
    }
    return usageError(usage);
}

// The total is the sum of the open transaction's item values; announced is the transaction's
// announcedItems count.
ControlReply transactionCommand(Session& session, const Words&, const char*) {
    const PrinterState& state = session.printer.state();
    if (!state.transaction) return ok("none");
    int64_t total = 0;
    for (const ReceiptItem& item : state.transaction->items) total += item.value;
    return ok("open number=" + std::to_string(state.transaction->number) + " items=" +
              std::to_string(state.transaction->items.size()) + " total=" + formatFixed(total, 2) +
              " announced=" + std::to_string(state.transaction->announcedItems));
}

// The amount may not be negative. Both the set form and the read form reply with the cash held.
ControlReply cashCommand(Session& session, const Words& words, const char* usage) {
    PrinterState& state = session.printer.state();
    if (words.size() == 3 && words[1] == "set") {
        const auto amount = parseFixed(words[2], 2);
        if (!amount || *amount < 0) return err("bad amount");
        state.cash = *amount;
    } else if (words.size() != 1) {
        return usageError(usage);
    }
    return ok(formatFixed(state.cash, 2));
}

// One slot per rate, lettered from 'A', so with seven rates the reply reads A=.. through G=..
ControlReply totalsCommand(Session& session, const Words&, const char*) {
    const PrinterState& state = session.printer.state();
    std::string text;
    for (int slot = 0; slot < kRateCount; ++slot) {
        text += std::string(slot ? " " : "") + char('A' + slot) + "=" +
                formatFixed(state.totalizers[slot], 2);
    }
    return ok(text);
}

// Only the words "0" and "1" set the flag; no argument reads it.
ControlReply fiscalCommand(Session& session, const Words& words, const char* usage) {
    PrinterState& state = session.printer.state();
    if (words.size() == 2 && (words[1] == "0" || words[1] == "1"))
        state.fiscal = words[1] == "1";
    else if (words.size() != 1)
        return usageError(usage);
    return ok(state.fiscal ? "1" : "0");
}

// Converts cashier and till from Mazovia to UTF-8 and joins them with "|". "none" means no cashier
// has been set.
ControlReply cashierCommand(Session& session, const Words&, const char*) {
    const PrinterState& state = session.printer.state();
    if (state.cashier.empty()) return ok("none");
    return ok(mazoviaToUtf8(state.cashier) + "|" + mazoviaToUtf8(state.till));
}

// The text after "set" is rejoined with single spaces. Control characters, bytes from 0x7F up, '/'
// and ';' are refused, and a refused text leaves the old number in place.
ControlReply uniqueCommand(Session& session, const Words& words, const char* usage) {
    PrinterState& state = session.printer.state();
    if (words.size() >= 3 && words[1] == "set") {
        const std::string number = joinFrom(words, 2);
        for (unsigned char c : number) {
            if (c < 0x20 || c >= 0x7F || c == '/' || c == ';') return err("bad unique number");
        }
        state.uniqueNumber = number;
    } else if (words.size() != 1) {
        return usageError(usage);
    }
    return ok(state.uniqueNumber);
}

// Declared ahead because helpCommand walks kCommands, which must already name it.
ControlReply helpCommand(Session&, const Words&, const char*);

// Every command; "help" lists them in this order.
constexpr ControlCommand kCommands[] = {
    {"ping", "ping", [](Session&, const Words&, const char*) { return ok("pong"); }},
    {"device", "device", [](Session& s, const Words&, const char*) { return ok(s.device); }},
    {"model", "model",
     [](Session& s, const Words&, const char*) {
         return ok(s.printer.model() == Model::Vivo ? "vivo" : "thermal");
     }},
    {"status", "status",
     [](Session& s, const Words&, const char*) {
         // Each status byte is shown as the hex of a one-byte string.
         return ok("enq=" + toHex(std::string(1, char(s.printer.enqStatus()))) +
                   " dle=" + toHex(std::string(1, char(s.printer.dleStatus()))));
     }},
    {"fault", "fault NAME [ARGS] | fault clear [NAME]", faultCommand},
    {"faults", "faults",
     [](Session& s, const Words&, const char*) { return ok(s.printer.describeFaults()); }},
    {"rx", "rx [clear]",
     [](Session& s, const Words& w, const char*) { return wireCommand(s.wire, true, w); }},
    {"tx", "tx [clear]",
     [](Session& s, const Words& w, const char*) { return wireCommand(s.wire, false, w); }},
    {"wire", "wire clear",
     [](Session& s, const Words& w, const char*) {
         // Only "wire clear" is accepted. Any other use answers as if the command were unknown.
         if (w.size() != 2 || w[1] != "clear") return err("unknown command wire (try help)");
         s.wire.clearReceived();
         s.wire.clearSent();
         return ok();
     }},
    {"clock", "clock [set YYYY-MM-DD HH:MM:SS | host]",
     [](Session& s, const Words& w, const char*) { return clockCommand(s.printer, w); }},
    {"rates", "rates [set A B C D E F G] (100 exempt, 101 unused)",
     [](Session& s, const Words& w, const char*) { return ratesCommand(s.printer.state(), w); }},
    {"error", "error [set N]", errorCommand},
    {"paper", "paper [clear]", paperCommand},
    {"transaction", "transaction", transactionCommand},
    {"cash", "cash [set AMOUNT]", cashCommand},
    {"counters", "counters [set receipt|daily|ram-resets N]",
     [](Session& s, const Words& w, const char*) { return countersCommand(s.printer.state(), w); }},
    {"totals", "totals", totalsCommand},
    {"fiscal", "fiscal [0|1]", fiscalCommand},
    {"records", "records",
     [](Session& s, const Words&, const char*) {
         return ok(std::to_string(s.printer.state().records.size()));
     }},
    {"record", "record N | record add KIND DATE TIME C1 C2 C3 T1..T8",
     [](Session& s, const Words& w, const char*) { return recordCommand(s.printer.state(), w); }},
    {"display", "display",
     [](Session& s, const Words&, const char*) {
         return ok(mazoviaToUtf8(s.printer.state().display));
     }},
    {"drawer", "drawer",
     [](Session& s, const Words&, const char*) {
         return ok(std::to_string(s.printer.state().drawerOpenings));
     }},
    {"bells", "bells",
     [](Session& s, const Words&, const char*) {
         return ok(std::to_string(s.printer.state().bells));
     }},
    {"error-mode", "error-mode",
     [](Session& s, const Words&, const char*) {
         return ok(std::to_string(s.printer.state().errorMode));
     }},
    {"cashier", "cashier", cashierCommand},
    {"unique", "unique [set TEXT]", uniqueCommand},
    {"version", "version",
     [](Session& s, const Words&, const char*) {
         return ok(s.printer.state().versionType + "/" + s.printer.state().version);
     }},
    {"sync", "sync",
     [](Session&, const Words&, const char*) {
         // The only reply sent with afterIdle set, so "OK" comes back once the line has gone
         // quiet.
         return ControlReply{"OK", true};
     }},
    {"hangup", "hangup",
     [](Session& s, const Words&, const char*) {
         // Does the same as "fault hangup".
         s.printer.applyFault({"hangup"});
         return ok();
     }},
    {"quit", "quit",
     [](Session& s, const Words&, const char*) {
         // Only sets the flag; ending the session is left to the caller.
         s.quitRequested = true;
         return ok("bye");
     }},
    {"help", "help", helpCommand},
};

// Lists every command name after "OK" in table order, leaving out "help" itself.
ControlReply helpCommand(Session&, const Words&, const char*) {
    std::string text = "OK";
    for (const ControlCommand& command : kCommands)
        if (std::string_view(command.name) != "help") text += std::string(" ") + command.name;
    return {text, false};
}

}  // namespace

// The first word must match a name exactly, with case counting, and table order decides the match.
// An empty or blank line is refused before any lookup.
ControlReply executeControl(Session& session, std::string_view line) {
    const Words words = splitWords(line);
    if (words.empty()) return err("empty command");
    for (const ControlCommand& command : kCommands)
        if (words[0] == command.name) return command.run(session, words, command.usage);
    return err("unknown command " + words[0] + " (try help)");
}

}  // namespace emulator
