// A printer session: the printer's settings, the serial connection (the
// transport and its reply channel), the exchange of commands and replies,
// the status queries and the sequence log. It returns a reply or a result
// code and shows nothing itself; what a person must see goes to the
// notifier. Both printer models use it, told apart by their profile.
//
// Failures travel as result codes; the last one the exchange met is kept in
// LastError (set by Fail, cleared when Send next writes to an open port).
//
// The port is opened by OpenPort and closed by ClosePort; the transport comes
// from the factory at each opening. A device that vanished while open (an
// adapter unplugged, a printer powered off) counts as a closed port: OpenPort
// opens it again, and ReopenIfVanished does so before a call sends anything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "contract/records.h"
#include "driver/notifier.h"
#include "driver/port_transport.h"
#include "driver/printer_profile.h"
#include "driver/reply_channel.h"
#include "driver/status_bits.h"

namespace driver {

// The error-handling mode command: the mode, then "#e".
std::string errorModePayload(int32_t mode);

class PrinterSession {
  public:
    // driverDirectory is the library's DriverDirectory, read when it is used.
    PrinterSession(const PrinterProfile& profile, const std::string& driverDirectory,
                   TransportFactory transportFactory, Notifier& notifier);
    ~PrinterSession();
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;

    const PrinterProfile& Profile() const { return profile_; }
    // DriverDirectory: where ledgix.ini and the driver's other files lie.
    const std::string& Directory() const { return directory_; }

    // Settings: the printer's section of ledgix.ini.
    TParametry& Settings() { return settings_; }
    const TParametry& Settings() const { return settings_; }
    // "to_file_only": when 1, nothing is written to the port.
    void SetSendSuppressed(int32_t value) { sendSuppressed_ = value; }
    // "to_file": when not 0, commands are appended to Sekw.txt.
    void SetLogToFile(int32_t value) { logToFile_ = value; }
    // "time_out_trans": read with the settings; nothing uses it.
    int32_t TransTimeout() const { return transTimeout_; }
    // 0; 113 (after its message) when the file is missing; 112.
    int32_t LoadSettings();
    int32_t SaveSettings();

    // The port. OpenPort throws std::runtime_error (the system's text) when
    // the port cannot be opened; it then stays closed.
    void OpenPort();
    void ClosePort();
    bool PortReady() const { return port_ != nullptr && portOpen_; }
    // The port was open and its device has gone since.
    bool DeviceVanished() const;
    // At the start of a call: a device that vanished is opened once more (a
    // device still absent leaves the port closed, and the next call tries
    // again). Never within a call, so no command goes twice or half a
    // sequence to another device.
    void ReopenIfVanished();
    std::string PortName() const;

    // The sequence log: a line when logging is on; LogCommand only where the
    // model logs its operations under their tags.
    void WriteSequenceLog(std::string_view tag, std::string_view data);
    void LogCommand(std::string_view tag, std::string_view data);

    // A command frame as this printer model builds it.
    std::string Frame(std::string_view payload) const;
    // Writes the text without waiting: 0, or 30 when the port took nothing.
    // Not for a closed port.
    int32_t Send(std::string_view text);
    // Send for a command whose result is then asked for: 0, 105 when the port
    // is not open, 30 when the port took nothing.
    int32_t SendCommand(std::string_view text);
    // SendCommand, then CommandResult.
    int32_t SendConfirmed(std::string_view text);
    // Sends the command and waits for its reply: 0 with the reply, 105, 30
    // (after its message) or 101.
    int32_t Exchange(std::string_view command, std::string& reply);

    // Status queries.
    int32_t QueryEnq(EnqStatus& status);
    int32_t QueryDle(DleStatus& status);
    // 0 on-line; 101 off-line; the query's failure.
    int32_t CheckReady();
    // 0; 102 paper out; the query's failure.
    int32_t CheckPaper();
    bool InTransaction();
    // 0 when the printer says the last command was done; else its error
    // number (104 when it names none) or the query's failure.
    int32_t CommandResult();
    // The printer's error number; -1 when it cannot be asked.
    int32_t ReadLastError();
    // Sends the configured error-handling mode and confirms it.
    int32_t SetErrorMode();

    // The payload of a reply frame; Fail(23) when it is malformed.
    std::optional<std::string> ReplyPayload(std::string_view reply);
    std::string ErrorText(int32_t code) const;

    int32_t LastError() const { return lastError_; }
    const std::string& LastReply() const { return lastReply_; }
    // Records the failure as LastError and returns it.
    int32_t Fail(int32_t code);

  private:
    // The port and its receive path; exists from OpenPort to ClosePort.
    struct Port {
        explicit Port(std::unique_ptr<PortTransport> transport);
        std::unique_ptr<PortTransport> transport;
        ReplyChannel channel;
    };

    const PrinterProfile& profile_;
    const std::string& directory_;
    TransportFactory transportFactory_;
    Notifier& notifier_;
    TParametry settings_;
    int32_t sendSuppressed_ = 0;
    int32_t logToFile_ = 0;
    int32_t transTimeout_ = 0;
    std::unique_ptr<Port> port_;
    bool portOpen_ = false;
    bool reopenWanted_ = false;  // the device vanished; not yet open again
    std::string lastReply_;
    int32_t lastError_ = 0;
};

}  // namespace driver
