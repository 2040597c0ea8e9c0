// The fiscal printer as pure code: bytes received in, bytes to send back out,
// with the printer's state, its paper and its injected faults. Plays either a
// Posnet Thermal or an Optimus VIVO printer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/emulator/faults.h"
#include "tools/emulator/frame.h"
#include "tools/emulator/paper.h"
#include "tools/emulator/printer_clock.h"
#include "tools/emulator/printer_state.h"

namespace emulator {

class Printer {
  public:
    explicit Printer(Model model, PrinterClock::HostClock hostClock = {});

    // Takes received bytes in order; returns what the printer sends back.
    std::string receive(std::string_view bytes);

    Model model() const { return model_; }
    PrinterState& state() { return state_; }
    const PrinterState& state() const { return state_; }
    Faults& faults() { return faults_; }
    const Faults& faults() const { return faults_; }
    Paper& paper() { return paper_; }
    PrinterClock& clock() { return clock_; }
    const PrinterClock& clock() const { return clock_; }

    // Replies to a lone ENQ and a lone DLE in the present state.
    uint8_t enqStatus() const;
    uint8_t dleStatus() const;

    // Faults by name and arguments, as the control channel words them
    // ("refuse", "$l", "18"). Each returns an error text, empty on success.
    std::string applyFault(const std::vector<std::string>& words);
    std::string clearFault(std::string_view name);  // empty name: every fault
    std::string describeFaults() const;
    // Paper runs out or a new roll goes in; the roll shows where.
    void setPaperOut(bool out);
    // True once after a hang-up fault came into force.
    bool takeHangupRequest();
    void requestHangup() { hangupRequested_ = true; }
    uint64_t framesReceived() const { return frames_; }

    // Error numbers this model reports for conditions shared by both models.
    int errorUnknownCommand() const;
    int errorWrongMode() const;

  private:
    struct Result {
        int error = 0;
        std::optional<std::string> reply;  // body of a reply frame
        static Result fail(int error) { return {error, std::nullopt}; }
        static Result ok() { return {}; }
        static Result answer(std::string body) { return {0, std::move(body)}; }
    };
    enum class Input { Idle, Escape, Frame, FrameEscape };

    void takeByte(char byte, std::string& out);
    void completeFrame(std::string& out);
    void abandonFrame();
    Result execute(const Command& command);
    void emitStatus(uint8_t status, std::string& out);
    void emitFrame(const std::string& body, bool isErrorNumber, std::string& out);
    std::string spoilReply(std::string bytes);
    bool refused(const Command& command, const std::string& payload, int& error);
    void afterFrame();

    // Receipt (receipt_commands.cpp).
    Result startReceipt(const Command& command);
    Result itemLine(const Command& command);
    Result closeReceipt(const Command& command);
    Result cancelReceipt(const Command& command);
    // Till (till_commands.cpp).
    Result dailyReport(const Command& command);
    Result periodicReport(const Command& command);
    Result cashMovement(const Command& command, bool in);
    Result cashier(const Command& command, bool login);
    Result vatRates(const Command& command);
    Result errorMode(const Command& command);
    // Queries (query_commands.cpp).
    Result lastErrorQuery(const Command& command);
    Result clockQuery(const Command& command);
    Result versionQuery(const Command& command);
    Result recordQuery(const Command& command);
    std::string infoReply() const;
    std::string recordReply();
    // Display and drawer (accessory_commands.cpp).
    Result accessory(const Command& command);

    void printHeader(std::string_view title, const std::string& number);

    Model model_;
    PrinterClock clock_;
    PrinterState state_;
    Faults faults_;
    Paper paper_;

    Input input_ = Input::Idle;
    std::string frame_;
    bool frameOverflow_ = false;
    uint64_t frames_ = 0;
    bool hangupRequested_ = false;
};

}  // namespace emulator
