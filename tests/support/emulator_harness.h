// Runs the printer emulator (ledgix-emulator) as a child process for a test:
// starts it on a fresh pseudo-terminal with a paper file and a control socket
// in a private temporary directory, talks to its control channel, and stops
// it (and removes the directory) when the object goes away.
//
//   Emulator emu({.model = "thermal"});
//   emu.exportAsPort(7);                 // LEDGIX_COM7=/dev/pts/N
//   emu.command("fault paper-out-after 3");
//   ... run the driver on COM7 ...
//   std::string rx = emu.received();     // the exact bytes the printer got
//   EXPECT_NE(emu.paper().find("PARAGON"), std::string::npos);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledgix_test {

class EmulatorError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct EmulatorOptions {
    std::string model = "thermal";    // "thermal" (Posnet Thermal) or "vivo" (Optimus VIVO)
    std::vector<std::string> faults;  // as --fault takes them: "paper-out", "refuse=$l,18"
    int paceBaud = 0;                 // line paced at this speed; 0: as fast as it goes
    std::string clock;                // "YYYY-MM-DD HH:MM:SS"; empty: the host's clock
    std::string unique;               // the printer's unique number; empty: the default
    bool wireLog = false;             // also write a readable wire.log in directory()
    std::vector<std::string> extraArgs;
};

class Emulator {
  public:
    // Starts the emulator; throws EmulatorError when it does not come up.
    explicit Emulator(EmulatorOptions options = {});
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
    // Stops the child (SIGTERM, then SIGKILL), reaps it, restores the
    // exported environment variables and removes the temporary directory.
    ~Emulator();

    // The slave device of the pseudo-terminal ("/dev/pts/N").
    const std::string& device() const { return device_; }
    // The private temporary directory (paper.txt, control.sock, wire.log).
    const std::string& directory() const { return directory_; }
    std::string paperPath() const { return directory_ + "/paper.txt"; }
    pid_t pid() const { return pid_; }

    // Sets LEDGIX_COM<port> to the device, so that "COM<port>" opens it.
    void exportAsPort(int port);

    // Sends one control command; returns what follows "OK " (empty for a bare
    // "OK"). Throws EmulatorError on "ERR ..." or when no answer comes.
    std::string command(const std::string& line);
    // The whole answer line, "OK ..." or "ERR ...". Throws only when there is
    // no answer.
    std::string rawCommand(const std::string& line);
    // command("fault " + faultText), e.g. fault("refuse $l 18").
    void fault(const std::string& faultText) { command("fault " + faultText); }
    void clearFaults() { command("fault clear"); }

    // The bytes the printer received / sent since the start or the last clear.
    std::string received();
    std::string sent();
    void clearWire() { command("wire clear"); }
    // What the printer printed so far (UTF-8), through the control channel.
    std::string paper();
    // The paper file as it is on disk now.
    std::string paperFile() const;

    // Returns once the emulator has taken in and answered everything that
    // reached it (bytes still in flight in the kernel may arrive later; use
    // waitFor for those).
    void sync() { command("sync"); }
    // Polls the condition every few milliseconds until it holds or the limit
    // passes; true when it held.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool waitForPaper(std::string_view text,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool waitForReceived(std::string_view bytes,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));

    // True while the child process has not exited.
    bool running();
    // Stops the child now (as the destructor does); harmless when stopped.
    void stop();
    // After the child has exited: its wait status (see waitpid).
    std::optional<int> exitStatus() const { return status_; }
    // Waits for the child to exit by itself (after "quit"); true when it did.
    bool waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    void start(const EmulatorOptions& options);
    void connectControl();
    std::string readLine(std::chrono::milliseconds limit);
    bool reap(bool block);

    std::string directory_;
    std::string device_;
    pid_t pid_ = -1;
    int control_ = -1;
    std::string pending_;  // bytes read from the control socket past a line end
    std::optional<int> status_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
    std::mutex mutex_;
};

// A command frame as the printers read it: ESC 'P', the payload, the checksum
// (0xFF exclusive-or every payload byte, two upper-case hex digits), ESC '\'.
std::string checkedFrame(std::string_view payload);
// Upper- or lower-case hex to bytes; throws EmulatorError on bad input.
std::string bytesFromHex(std::string_view hex);

}  // namespace ledgix_test
