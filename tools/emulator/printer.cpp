/*
 * Turns the bytes a driver sends into the bytes either printer model would send back. receive
 * passes each byte to takeByte, a state machine that answers ENQ and DLE at once and collects the
 * body between ESC P and ESC \. completeFrame then checks the sum, applies refusal faults and
 * dispatches through execute to the command handlers. Every frame, complete or broken, raises
 * frames_ and ends in afterFrame, which brings due delayed faults into force. Replies pass through
 * emitFrame and spoilReply, where counted faults can corrupt them.
 */
#include "tools/emulator/printer.h"

#include <utility>

namespace emulator {

namespace {

// A frame longer than this cannot be a command; the printer reports its
// buffer overflowing.
constexpr size_t kMaxFrame = 4096;
constexpr int kErrorChecksum = 2;
constexpr int kErrorParameter = 4;
constexpr int kErrorBufferOverflow = 24;
constexpr int kErrorVivoBadCommand = 1023;

// The unused high bits of the status bytes, as the printers set them.
constexpr uint8_t kEnqBase = 0x60;
constexpr uint8_t kDleBase = 0x70;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Printer::Printer(Model model, PrinterClock::HostClock hostClock)
    : model_(model), clock_(std::move(hostClock)) {
    if (model_ == Model::Thermal) {
        state_.uniqueNumber = "EMT12345678";
        state_.versionType = "POSNET THERMAL";
        state_.version = "5.02 EMU";
    } else {
        state_.uniqueNumber = "EMV12345678";
        state_.versionType = "OPTIMUS VIVO";
        state_.version = "2.10 EMU";
    }
    faults_.garbageBytes.assign(kDefaultGarbage, kDefaultGarbageLength);
}

int Printer::errorUnknownCommand() const {
    return model_ == Model::Vivo ? 1022 : 4;
}
int Printer::errorWrongMode() const {
    return model_ == Model::Vivo ? 1031 : 29;
}

// Bit 3 is fiscal, bit 2 last command ok, bit 1 receipt open and bit 0 last transaction ok, over
// 0x60. A fiscal printer with no receipt open and both outcomes good answers 0x6D.
uint8_t Printer::enqStatus() const {
    return kEnqBase | (state_.fiscal ? 0x08 : 0) | (state_.lastCommandOk ? 0x04 : 0) |
           (state_.transaction ? 0x02 : 0) | (state_.lastTransactionOk ? 0x01 : 0);
}

// Bit 2 means on line, so an on-line printer with paper and no fault answers 0x74, and an off-line
// one answers 0x70.
uint8_t Printer::dleStatus() const {
    return kDleBase | (faults_.offline ? 0 : 0x04) | (state_.paperOut ? 0x02 : 0) |
           (state_.mechanismError ? 0x01 : 0);
}

std::string Printer::receive(std::string_view bytes) {
    std::string out;
    for (char byte : bytes) {
        // A silent printer drops every byte without an answer and forgets any partly received
        // frame, so no frame is counted either.
        if (faults_.silent) {
            input_ = Input::Idle;
            continue;
        }
        takeByte(byte, out);
    }
    return out;
}

void Printer::takeByte(char byte, std::string& out) {
    // Flow control belongs to the line, never to the printer.
    if (byte == kXon || byte == kXoff) return;
    // Status queries are answered at once, even between the bytes of a frame.
    if (byte == kEnq) return emitStatus(enqStatus(), out);
    if (byte == kDle) return emitStatus(dleStatus(), out);
    if (byte == kCan) {
        // Cancels a frame being received; the cancel frame follows.
        if (input_ == Input::Frame || input_ == Input::FrameEscape) abandonFrame();
        input_ = Input::Idle;
        return;
    }
    switch (input_) {
        case Input::Idle:
            if (byte == kEsc)
                input_ = Input::Escape;
            else if (byte == kBel)
                ++state_.bells;
            return;
        case Input::Escape:
            if (byte == 'P') {
                frame_.clear();
                frameOverflow_ = false;
                input_ = Input::Frame;
            } else if (byte != kEsc) {
                input_ = Input::Idle;
            }
            return;
        case Input::Frame:
            if (byte == kEsc) {
                input_ = Input::FrameEscape;
            } else if (frame_.size() < kMaxFrame) {
                frame_.push_back(byte);
            } else {
                frameOverflow_ = true;
            }
            return;
        case Input::FrameEscape:
            if (byte == '\\') {
                input_ = Input::Idle;
                completeFrame(out);
            } else {
                // A frame broken off: it counts as a frame with a bad sum.
                abandonFrame();
                if (byte == 'P') {
                    frame_.clear();
                    frameOverflow_ = false;
                    input_ = Input::Frame;
                } else {
                    input_ = Input::Idle;
                }
            }
            return;
    }
}

// Counted like a received frame; the checksum error is recorded only while on line.
void Printer::abandonFrame() {
    ++frames_;
    if (!faults_.offline) {
        state_.lastCommandOk = false;
        state_.lastError = kErrorChecksum;
    }
    afterFrame();
}

void Printer::completeFrame(std::string& out) {
    ++frames_;
    // frame_ is cleared after the move, so the next frame never starts from a moved-from string.
    const std::string body = std::move(frame_);
    frame_.clear();
    Result result;
    std::optional<Command> command;
    std::string payload;
    // An off-line frame still counts and delayed faults still fall due, but lastError keeps its
    // value and no reply is sent.
    if (faults_.offline) {
        // An off-line printer executes nothing and answers only ENQ and DLE.
        state_.lastCommandOk = false;
        afterFrame();
        return;
    }
    if (frameOverflow_) {
        result = Result::fail(kErrorBufferOverflow);
    } else {
        // The Thermal reads its drawer and display commands without a sum.
        const bool unchecked =
            model_ == Model::Thermal && (startsWith(body, "1$d") || startsWith(body, "5$d"));
        std::optional<std::string> checked;
        if (unchecked)
            checked = body;
        else
            checked = checkedPayload(body);
        if (!checked) {
            result = Result::fail(kErrorChecksum);
        } else {
            payload = *checked;
            command = parseCommand(payload);
            int refusal = 0;
            // Only a payload that parses reaches the refusal faults and then execute; any other
            // payload gets a model-specific error.
            if (!command) {
                result =
                    Result::fail(model_ == Model::Vivo ? kErrorVivoBadCommand : kErrorParameter);
            } else if (refused(*command, payload, refusal)) {
                result = Result::fail(refusal);
            } else {
                result = execute(*command);
            }
        }
    }
    // Reading the last error leaves the last command's outcome as it was.
    const bool errorQuery = command && command->code == "#n" && result.error == 0;
    if (!errorQuery) {
        state_.lastCommandOk = result.error == 0;
        state_.lastError = result.error;
    }
    if (result.reply) emitFrame(*result.reply, errorQuery, out);
    afterFrame();
}

// Rules are tried in list order and match on "*", on the command code, or when the payload begins
// with their text. skip lets that many matches through first, and times counts refusals before the
// rule is erased; zero or less never erases it. With skip 1 and times 2, the first match runs and
// the next two are refused.
bool Printer::refused(const Command& command, const std::string& payload, int& error) {
    for (auto rule = faults_.refusals.begin(); rule != faults_.refusals.end(); ++rule) {
        const bool matches = rule->command == "*" || rule->command == command.code ||
                             startsWith(payload, rule->command);
        if (!matches) continue;
        if (rule->skip > 0) {
            --rule->skip;
            continue;
        }
        error = rule->error;
        if (rule->times > 0 && --rule->times == 0) faults_.refusals.erase(rule);
        return true;
    }
    return false;
}

void Printer::afterFrame() {
    // Delayed faults come into force in the order they were given.
    std::vector<DelayedFault> due;
    // Due faults are moved out of the list first and applied only after the scan, in list order.
    for (auto it = faults_.delayed.begin(); it != faults_.delayed.end();) {
        if (it->atFrame <= frames_) {
            due.push_back(std::move(*it));
            it = faults_.delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (const DelayedFault& fault : due) applyFault(fault.words);
}

// Handlers not marked inReceipt, and the cash and cashier commands, fail with the wrong-mode error
// while a receipt is open. For example, "#r" then gets 1031 on Vivo and 29 on Thermal. Codes found
// nowhere get the unknown-command error.
Printer::Result Printer::execute(const Command& command) {
    struct Handler {
        const char* code;
        bool inReceipt;  // allowed while a receipt is open
        Result (Printer::*run)(const Command&);
    };
    static const Handler kHandlers[] = {
        {"$h", true, &Printer::startReceipt},   {"$l", true, &Printer::itemLine},
        {"$y", true, &Printer::closeReceipt},   {"$e", true, &Printer::cancelReceipt},
        {"#n", true, &Printer::lastErrorQuery}, {"#c", true, &Printer::clockQuery},
        {"#v", true, &Printer::versionQuery},   {"#s", true, &Printer::recordQuery},
        {"#e", true, &Printer::errorMode},      {"$d", true, &Printer::accessory},
        {"#r", false, &Printer::dailyReport},   {"#o", false, &Printer::periodicReport},
        {"$p", false, &Printer::vatRates},
    };
    for (const Handler& handler : kHandlers) {
        if (command.code != handler.code) continue;
        if (!handler.inReceipt && state_.transaction) return Result::fail(errorWrongMode());
        return (this->*handler.run)(command);
    }
    if (command.code == "#d" || command.code == "#i" || command.code == "#p" ||
        command.code == "#q") {
        if (state_.transaction) return Result::fail(errorWrongMode());
        if (command.code == "#d" || command.code == "#i") {
            return cashMovement(command, command.code == "#i");
        }
        return cashier(command, command.code == "#p");
    }
    return Result::fail(errorUnknownCommand());
}

void Printer::emitStatus(uint8_t status, std::string& out) {
    out += spoilReply(std::string(1, static_cast<char>(status)));
}

// A normal frame is ESC P body ESC \. The unclosed fault ends it with ESC Z alone, badClose puts
// ESC Z before the proper end, and unclosed wins when both are set. A positive count falls by one
// per spoiled frame, while a negative count never runs out.
void Printer::emitFrame(const std::string& body, bool isErrorNumber, std::string& out) {
    std::string text = body;
    if (isErrorNumber && faults_.badErrorNumber != 0) {
        if (faults_.badErrorNumber > 0) --faults_.badErrorNumber;
        text = "1#NE?";
    }
    std::string frame = std::string(1, kEsc) + 'P' + text;
    if (faults_.unclosed != 0) {
        if (faults_.unclosed > 0) --faults_.unclosed;
        frame += std::string(1, kEsc) + 'Z';
    } else if (faults_.badClose != 0) {
        if (faults_.badClose > 0) --faults_.badClose;
        frame += std::string(1, kEsc) + 'Z' + kEsc + '\\';
    } else {
        frame += std::string(1, kEsc) + '\\';
    }
    out += spoilReply(std::move(frame));
}

// Status bytes and frames alike get the garbage bytes put in front, with the same counting rule.
std::string Printer::spoilReply(std::string bytes) {
    if (faults_.garbage == 0) return bytes;
    if (faults_.garbage > 0) --faults_.garbage;
    return faults_.garbageBytes + bytes;
}

bool Printer::takeHangupRequest() {
    return std::exchange(hangupRequested_, false);
}

// Prints a double rule, then the centred title (with "nr" and the number when one is given), then
// the printer clock's time, then a single rule.
void Printer::printHeader(std::string_view title, const std::string& number) {
    paper_.rule('=');
    paper_.centered(number.empty() ? std::string(title) : std::string(title) + " nr " + number);
    paper_.line(clock_.now().text());
    paper_.rule();
}

}  // namespace emulator
