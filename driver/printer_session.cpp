// The printer session: settings, the port, the exchange, the status queries,
// the result of the last command and the sequence log.
#include "driver/printer_session.h"

#include <chrono>
#include <exception>

#include "contract/printer_commands.h"
#include "contract/result_codes.h"
#include "driver/driver_settings.h"
#include "driver/frame_codec.h"
#include "driver/sequence_log.h"
#include "platform/cp1250_literal.h"
#include "platform/regional_settings.h"

using namespace platform::literals;

namespace driver {
namespace {

bool isStatusQuery(std::string_view command) {
    // A status query is one ENQ or DLE byte; its reply is a single status byte, not a frame.
    return command.size() == 1 && (command[0] == ctrl::ENQ || command[0] == ctrl::DLE);
}

}  // namespace

std::string errorModePayload(int32_t mode) {
    return std::to_string(mode) + printer_command::kErrorMode;
}

PrinterSession::Port::Port(std::unique_ptr<PortTransport> t)
    : transport(std::move(t)), channel([this] { transport->purge(true, false); }) {}

PrinterSession::PrinterSession(const PrinterProfile& profile, const std::string& driverDirectory,
                               TransportFactory transportFactory, Notifier& notifier)
    : profile_(profile),
      directory_(driverDirectory),
      transportFactory_(std::move(transportFactory)),
      notifier_(notifier) {}

PrinterSession::~PrinterSession() {
    ClosePort();
}

int32_t PrinterSession::LoadSettings() {
    DriverSettings loaded;
    // The read starts from the current settings, which are replaced only on success; the logging,
    // suppression and timeout values are taken whatever the result.
    loaded.Settings = settings_;
    const int32_t result =
        readDriverSettings(directory_ + "ledgix.ini", profile_, loaded, notifier_);
    logToFile_ = loaded.LogToFile;
    sendSuppressed_ = loaded.SendSuppressed;
    transTimeout_ = loaded.TransTimeout;
    if (result == result::kOk) settings_ = loaded.Settings;
    return result;
}

int32_t PrinterSession::SaveSettings() {
    return writeDriverSettings(directory_ + "ledgix.ini", profile_, settings_);
}

std::string PrinterSession::PortName() const {
    return "COM" + std::to_string(settings_.PortNumber);
}

void PrinterSession::OpenPort() {
    // An open port whose device is still present is kept; otherwise everything is torn down and a
    // fresh transport is taken from the factory.
    if (PortReady() && !DeviceVanished()) return;
    ClosePort();
    port_ = std::make_unique<Port>(transportFactory_());
    Port* port = port_.get();
    // The handler holds the Port, not the session; it stays valid until ClosePort, which closes
    // the transport (stopping delivery) before resetting port_.
    port->transport->open(PortName(),
                          [port](std::string_view bytes) { port->channel.onReceive(bytes); });
    // Set only after open returns: if open throws, port_ exists but PortReady stays false.
    portOpen_ = true;
    reopenWanted_ = false;
    // Both buffers are emptied so nothing that waited before the opening is read as a reply.
    port->transport->purge(true, true);
}

bool PrinterSession::DeviceVanished() const {
    return PortReady() && !port_->transport->isConnected();
}

void PrinterSession::ReopenIfVanished() {
    if (DeviceVanished()) reopenWanted_ = true;
    if (!reopenWanted_) return;
    try {
        OpenPort();
    } catch (const std::exception&) {
        ClosePort();
        // ClosePort clears the flag, so it is set again here to make the next call retry.
        reopenWanted_ = true;
    }
}

void PrinterSession::ClosePort() {
    if (port_) port_->transport->close();
    port_.reset();
    portOpen_ = false;
    reopenWanted_ = false;
}

void PrinterSession::WriteSequenceLog(std::string_view tag, std::string_view data) {
    if (logToFile_ == 0) return;
    // A log that cannot be written does not stop the command it describes.
    appendSequenceLog(directory_ + "Sekw.txt", tag, data);
}

void PrinterSession::LogCommand(std::string_view tag, std::string_view data) {
    if (profile_.logsLabelledCommands) WriteSequenceLog(tag, data);
}

std::string PrinterSession::Frame(std::string_view payload) const {
    return buildFrame(payload, profile_.framesConvertTexts);
}

int32_t PrinterSession::Fail(int32_t code) {
    lastError_ = code;
    return code;
}

int32_t PrinterSession::Send(std::string_view text) {
    // Under suppression the port is never touched and success is reported.
    if (sendSuppressed_ == 1) return result::kOk;
    if (!PortReady()) return result::kPortNotOpen;
    // Cleared before the write, so a failure that follows leaves only 30 in LastError.
    lastError_ = result::kOk;
    try {
        port_->transport->write(text);
    } catch (const std::exception&) {
        return Fail(result::kNothingWritten);
    }
    return result::kOk;
}

int32_t PrinterSession::SendCommand(std::string_view text) {
    if (sendSuppressed_ == 1) return result::kOk;
    if (!PortReady()) return Fail(result::kPortNotOpen);
    port_->channel.prepare(ReplyShape::None);
    return Send(text);
}

int32_t PrinterSession::SendConfirmed(std::string_view text) {
    DF_TRY(SendCommand(text));
    return CommandResult();
}

int32_t PrinterSession::Exchange(std::string_view command, std::string& reply) {
    // Both are cleared first, so a failure never leaves an old reply behind.
    lastReply_.clear();
    reply.clear();
    if (!PortReady()) return Fail(result::kPortNotOpen);
    ReplyChannel& channel = port_->channel;
    // The channel learns the reply's shape before the write, so a fast reply is already expected.
    channel.prepare(isStatusQuery(command) ? ReplyShape::StatusByte : ReplyShape::Frame);
    const int32_t sent = Send(command);
    // Models that do not log under tags log every exchange: the command here, the reply below
    // (empty on timeout).
    if (!profile_.logsLabelledCommands) WriteSequenceLog("wyslijOdbierz", command);
    if (sent != result::kOk) {
        channel.cancel();
        notifier_.Message("Bład wysłania polecenia do drukarki!"_cp1250);
        return sent;
    }
    // ReceiveTimeout is in seconds (3 gives 3000 ms), widened to 64 bits before multiplying, and
    // used for both waits of await.
    const std::chrono::milliseconds timeout(int64_t{settings_.ReceiveTimeout} * 1000);
    std::optional<std::string> received = channel.await(timeout, timeout);
    if (!profile_.logsLabelledCommands) WriteSequenceLog("odpowiedz", received.value_or(""));
    if (!received) return Fail(result::kTimeout);
    lastReply_ = std::move(*received);
    reply = lastReply_;
    return result::kOk;
}

int32_t PrinterSession::QueryEnq(EnqStatus& status) {
    std::string reply;
    DF_TRY(Exchange(std::string_view(&ctrl::ENQ, 1), reply));
    status = decodeEnq(static_cast<uint8_t>(reply[0]));
    return result::kOk;
}

int32_t PrinterSession::QueryDle(DleStatus& status) {
    std::string reply;
    DF_TRY(Exchange(std::string_view(&ctrl::DLE, 1), reply));
    status = decodeDle(static_cast<uint8_t>(reply[0]));
    return result::kOk;
}

int32_t PrinterSession::CheckReady() {
    DleStatus status;
    DF_TRY(QueryDle(status));
    // An off-line printer is reported with the timeout code.
    return status.online ? result::kOk : result::kTimeout;
}

int32_t PrinterSession::CheckPaper() {
    DleStatus status;
    DF_TRY(QueryDle(status));
    return status.paperOut ? result::kPaperOut : result::kOk;
}

bool PrinterSession::InTransaction() {
    EnqStatus status;
    // A failed query counts as no open transaction.
    return QueryEnq(status) == result::kOk && status.inTransaction;
}

int32_t PrinterSession::CommandResult() {
    EnqStatus status;
    DF_TRY(QueryEnq(status));
    if (status.commandOk) return result::kOk;
    const int32_t error = ReadLastError();
    // The printer said the command failed: never report it as done.
    return error == result::kOk ? result::kCommandFailed : error;
}

int32_t PrinterSession::ReadLastError() {
    // On models that log under tags, suppression logs only the tag and reports success, so the
    // unsent command counts as done.
    if (sendSuppressed_ == 1 && profile_.logsLabelledCommands) {
        WriteSequenceLog("KodWykonaniaOstatniegoRozkazu", "");
        return result::kOk;
    }
    std::string reply;
    if (Exchange(Frame(printer_command::kLastError), reply) != result::kOk)
        return result::kErrorNumberUnread;
    std::optional<std::string> payload = ReplyPayload(reply);
    // ReplyPayload's Fail has just set lastError_ to the malformed-frame code, so that code is
    // returned.
    if (!payload) return lastError_;
    // The number begins after the payload's first four characters; a shorter payload gives an
    // empty number and the bad-reply code.
    std::string number = payload->size() > 4 ? payload->substr(4) : std::string();
    double value = 0;
    // Digits only and at most nine of them, so the value always fits int32: "1234567890" is
    // rejected.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 9 || !platform::parseSystemNumber(number, value))
        return Fail(result::kBadReply);
    return static_cast<int32_t>(value);
}

int32_t PrinterSession::SetErrorMode() {
    // Mode 2 gives the payload "2#e", framed the model's way.
    const std::string command = Frame(errorModePayload(settings_.ErrorMode));
    LogCommand("UstawKontroleBledow", command);
    return SendConfirmed(command);
}

std::optional<std::string> PrinterSession::ReplyPayload(std::string_view reply) {
    std::optional<std::string> payload = replyPayload(reply);
    if (!payload) Fail(result::kBadReplyFrame);
    return payload;
}

std::string PrinterSession::ErrorText(int32_t code) const {
    return errorText(code, profile_.errors);
}

}  // namespace driver
