#include "tools/emulator/control.h"

#include <charconv>

#include "tools/emulator/decimal.h"
#include "tools/emulator/hex.h"
#include "tools/emulator/mazovia.h"

namespace emulator {

namespace {

constexpr const char* kHelp =
    "OK ping device model status fault faults rx tx wire clock rates error paper transaction "
    "cash counters totals fiscal records record display drawer bells error-mode cashier unique "
    "version sync hangup quit";

ControlReply ok(std::string text = {}) {
    return {text.empty() ? "OK" : "OK " + text, false};
}
ControlReply err(std::string text) {
    return {"ERR " + text, false};
}

std::optional<int64_t> wholeArgument(const std::string& text) {
    return parseWhole(text);
}

std::string joinFrom(const std::vector<std::string>& words, size_t first) {
    std::string text;
    for (size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

std::string ratesText(const PrinterState& state) {
    std::string text;
    for (int64_t rate : state.rates) text += (text.empty() ? "" : " ") + formatFixed(rate, 2);
    return text;
}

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
        if (!index || *index < 1 || size_t(*index) > state.records.size()) {
            return err("no such record");
        }
        return ok(recordText(state.records[size_t(*index - 1)]));
    }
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
        auto place = state.records.begin();
        while (place != state.records.end() && !(record.at < place->at)) ++place;
        state.records.insert(place, record);
        return ok(std::to_string(state.records.size()));
    }
    return err("usage: record N | record add KIND DATE TIME C1 C2 C3 T1..T8");
}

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

ControlReply executeControl(Session& session, std::string_view line) {
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return err("empty command");
    Printer& printer = session.printer;
    PrinterState& state = printer.state();
    const std::string& name = words[0];
    const size_t args = words.size() - 1;

    if (name == "help") return {kHelp, false};
    if (name == "ping") return ok("pong");
    if (name == "device") return ok(session.device);
    if (name == "model") return ok(printer.model() == Model::Vivo ? "vivo" : "thermal");
    if (name == "status") {
        return ok("enq=" + toHex(std::string(1, char(printer.enqStatus()))) +
                  " dle=" + toHex(std::string(1, char(printer.dleStatus()))));
    }
    if (name == "fault") {
        if (args == 0) return err("usage: fault NAME [ARGS] | fault clear [NAME]");
        std::string problem;
        if (words[1] == "clear") {
            if (args > 2) return err("usage: fault clear [NAME]");
            problem = printer.clearFault(args == 2 ? words[2] : "");
        } else {
            problem = printer.applyFault(std::vector<std::string>(words.begin() + 1, words.end()));
        }
        return problem.empty() ? ok(printer.describeFaults()) : err(problem);
    }
    if (name == "faults") return ok(printer.describeFaults());
    if (name == "rx") return wireCommand(session.wire, true, words);
    if (name == "tx") return wireCommand(session.wire, false, words);
    if (name == "wire" && args == 1 && words[1] == "clear") {
        session.wire.clearReceived();
        session.wire.clearSent();
        return ok();
    }
    if (name == "clock") return clockCommand(printer, words);
    if (name == "rates") return ratesCommand(state, words);
    if (name == "error") {
        if (args == 0) return ok(std::to_string(state.lastError));
        const auto value = args == 2 && words[1] == "set" ? wholeArgument(words[2]) : std::nullopt;
        if (!value) return err("usage: error [set N]");
        state.lastError = int(*value);
        state.lastCommandOk = *value == 0;
        return ok(std::to_string(state.lastError));
    }
    if (name == "paper") {
        if (args == 0) return ok(toHex(printer.paper().text()));
        if (args == 1 && words[1] == "clear") {
            printer.paper().clear();
            session.paperCleared = true;
            return ok();
        }
        return err("usage: paper [clear]");
    }
    if (name == "transaction") {
        if (!state.transaction) return ok("none");
        int64_t total = 0;
        for (const ReceiptItem& item : state.transaction->items) total += item.value;
        return ok("open number=" + std::to_string(state.transaction->number) +
                  " items=" + std::to_string(state.transaction->items.size()) +
                  " total=" + formatFixed(total, 2) +
                  " announced=" + std::to_string(state.transaction->announcedItems));
    }
    if (name == "cash") {
        if (args == 2 && words[1] == "set") {
            const auto amount = parseFixed(words[2], 2);
            if (!amount || *amount < 0) return err("bad amount");
            state.cash = *amount;
        } else if (args != 0) {
            return err("usage: cash [set AMOUNT]");
        }
        return ok(formatFixed(state.cash, 2));
    }
    if (name == "counters") return countersCommand(state, words);
    if (name == "totals") {
        std::string text;
        for (int slot = 0; slot < kRateCount; ++slot) {
            text += std::string(slot ? " " : "") + char('A' + slot) + "=" +
                    formatFixed(state.totalizers[slot], 2);
        }
        return ok(text);
    }
    if (name == "fiscal") {
        if (args == 1 && (words[1] == "0" || words[1] == "1"))
            state.fiscal = words[1] == "1";
        else if (args != 0)
            return err("usage: fiscal [0|1]");
        return ok(state.fiscal ? "1" : "0");
    }
    if (name == "records") return ok(std::to_string(state.records.size()));
    if (name == "record") return recordCommand(state, words);
    if (name == "display") return ok(mazoviaToUtf8(state.display));
    if (name == "drawer") return ok(std::to_string(state.drawerOpenings));
    if (name == "bells") return ok(std::to_string(state.bells));
    if (name == "error-mode") return ok(std::to_string(state.errorMode));
    if (name == "cashier") {
        if (state.cashier.empty()) return ok("none");
        return ok(mazoviaToUtf8(state.cashier) + "|" + mazoviaToUtf8(state.till));
    }
    if (name == "unique") {
        if (args >= 2 && words[1] == "set") {
            const std::string number = joinFrom(words, 2);
            for (unsigned char c : number) {
                if (c < 0x20 || c >= 0x7F || c == '/' || c == ';') return err("bad unique number");
            }
            state.uniqueNumber = number;
        } else if (args != 0) {
            return err("usage: unique [set TEXT]");
        }
        return ok(state.uniqueNumber);
    }
    if (name == "version") return ok(state.versionType + "/" + state.version);
    if (name == "sync") return {"OK", true};
    if (name == "hangup") {
        printer.applyFault({"hangup"});
        return ok();
    }
    if (name == "quit") {
        session.quitRequested = true;
        return ok("bye");
    }
    return err("unknown command " + name + " (try help)");
}

}  // namespace emulator
