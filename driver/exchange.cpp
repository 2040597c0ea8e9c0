// Writing commands, waiting for replies, the status queries and the result of
// the last command.
#include <chrono>
#include <exception>

#include "contract/printer_commands.h"
#include "driver/driver_object.h"
#include "driver/error_table.h"
#include "driver/frame_codec.h"
#include "platform/cp1250_literal.h"
#include "platform/regional_settings.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace driver {
namespace {

namespace cmd = printer_command;

bool isStatusQuery(std::string_view command) {
    // Only a one-byte ENQ or DLE is answered with a single status byte. Exchange uses this to
    // choose the reply shape it waits for.
    return command.size() == 1 && (command[0] == ctrl::ENQ || command[0] == ctrl::DLE);
}

}  // namespace

std::string TDfThermal::frame(std::string_view payload) const {
    return buildFrame(payload, profile_.framesConvertTexts);
}

bool TDfThermal::Send(std::string_view text) {
    // With SendSuppressed 1, success is reported without touching the port.
    if (SendSuppressed == 1) return true;
    if (!portReady()) return false;
    // LastError is cleared only once the port is known to be ready. A write that throws sets it to
    // 30.
    LastError = 0;
    try {
        port_->transport->write(text);
    } catch (const std::exception&) {
        LastError = code::kNothingWritten;
        return false;
    }
    return true;
}

int32_t TDfThermal::sendCommand(std::string_view text) {
    if (SendSuppressed == 1) return code::kOk;
    if (!portReady()) return LastError = code::kPortNotOpen;
    // The channel is told to expect no reply before writing, so bytes that arrive are not held for
    // an await.
    port_->channel.prepare(ReplyShape::None);
    return Send(text) ? code::kOk : LastError;
}

bool TDfThermal::Exchange(std::string_view command, std::string& reply) {
    LastReply.clear();
    reply.clear();
    if (!portReady()) {
        LastError = code::kPortNotOpen;
        return false;
    }
    ReplyChannel& channel = port_->channel;
    // The channel is prepared before the write, so that a reply arriving at once is not lost.
    channel.prepare(isStatusQuery(command) ? ReplyShape::StatusByte : ReplyShape::Frame);
    const bool sent = Send(command);
    // The command is logged whether or not it was written.
    if (!profile_.logsLabelledCommands) WriteSequenceLog("wyslijOdbierz", command);
    if (!sent) {
        channel.cancel();
        ui::showPlainMessage("Bład wysłania polecenia do drukarki!"_cp1250);
        return false;
    }
    // Seconds become milliseconds in 64 bits, so a large setting does not overflow. Example: 4
    // gives 4000 ms, used for both waits.
    const std::chrono::milliseconds timeout(int64_t{Settings.ReceiveTimeout} * 1000);
    std::optional<std::string> received = channel.await(timeout, timeout);
    // A timeout is logged as an empty reply.
    if (!profile_.logsLabelledCommands) WriteSequenceLog("odpowiedz", received.value_or(""));
    if (!received) {
        LastError = code::kTimeout;
        return false;
    }
    LastReply = std::move(*received);
    reply = LastReply;
    return true;
}

int32_t TDfThermal::QueryEnq(EnqStatus& status) {
    std::string reply;
    // On failure Exchange has already set LastError: 105, 30 or the timeout code.
    if (!Exchange(std::string_view(&ctrl::ENQ, 1), reply)) return LastError;
    status = decodeEnq(static_cast<uint8_t>(reply[0]));
    return code::kOk;
}

int32_t TDfThermal::QueryDle(DleStatus& status) {
    std::string reply;
    if (!Exchange(std::string_view(&ctrl::DLE, 1), reply)) return LastError;
    status = decodeDle(static_cast<uint8_t>(reply[0]));
    return code::kOk;
}

int32_t TDfThermal::CheckReady() {
    DleStatus status;
    int32_t result = QueryDle(status);
    if (result != code::kOk) return result;
    // A printer that answers but is not online is reported with the timeout code.
    return status.online ? code::kOk : code::kTimeout;
}

int32_t TDfThermal::CheckPaper() {
    DleStatus status;
    int32_t result = QueryDle(status);
    // Paper is judged only when the query succeeded. Otherwise the query's own error is returned.
    if (result == code::kOk && status.paperOut) return code::kPaperOut;
    return result;
}

bool TDfThermal::InTransaction() {
    EnqStatus status;
    // A failed query counts as not being in a transaction.
    return QueryEnq(status) == code::kOk && status.inTransaction;
}

int32_t TDfThermal::CommandResult() {
    EnqStatus status;
    if (QueryEnq(status) != code::kOk) return LastError;
    if (status.commandOk) return code::kOk;
    // Asked only when the ENQ byte does not report the command as done.
    int32_t error = ReadLastError();
    // The printer said the command failed: never report it as done.
    return error == code::kOk ? code::kCommandFailed : error;
}

int32_t TDfThermal::ReadLastError() {
    // In suppressed mode with labelled logging, only a log line is written and 0 is returned.
    if (SendSuppressed == 1 && profile_.logsLabelledCommands) {
        WriteSequenceLog("KodWykonaniaOstatniegoRozkazu", "");
        return code::kOk;
    }
    std::string reply;
    // An exchange failure gives its own code here, not the exchange's LastError.
    if (!Exchange(frame(cmd::kLastError), reply)) return code::kErrorNumberUnread;
    std::optional<std::string> payload = ReplyPayload(reply);
    if (!payload) return LastError;
    // The first four payload characters are skipped. For a six-character payload ending in "12",
    // number is "12" and the result is 12.
    std::string number = payload->size() > 4 ? payload->substr(4) : std::string();
    double value = 0;
    // Only 1 to 9 digits are accepted, so the value always fits in int32. Empty, non-digit or
    // longer text stores and returns the bad-reply code.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 9 || !platform::parseSystemNumber(number, value))
        return LastError = code::kBadReply;
    return static_cast<int32_t>(value);
}

std::string TDfThermal::ErrorText(int32_t code) const {
    return errorText(code, profile_.errors);
}

std::optional<std::string> TDfThermal::ReplyPayload(std::string_view reply) {
    std::optional<std::string> payload = replyPayload(reply);
    if (!payload) LastError = code::kBadReplyFrame;
    return payload;
}

void TDfThermal::ShowStatusBytes(std::string_view kind) {
    // The whole query is skipped for a model without this message.
    if (!profile_.hasStatusByteMessage) return;
    if (!portReady()) {
        ui::showPlainMessage("Port jest zamknięty"_cp1250);
        return;
    }
    char query;
    // kind must be exactly "ENQ" or "DLE".
    if (kind == "ENQ") {
        query = ctrl::ENQ;
    } else if (kind == "DLE") {
        query = ctrl::DLE;
    } else {
        ui::showPlainMessage("Błędny parametr funkcji"_cp1250);
        return;
    }
    std::string reply;
    Exchange(std::string_view(&query, 1), reply);
    // A failed exchange leaves reply empty, so nothing is shown.
    if (reply.empty()) return;
    const auto status = static_cast<uint8_t>(reply[0]);
    // The message holds the kind, the decimal byte and its bit pattern. After "\r" come the texts
    // of the set bits, from the table matching the query.
    std::string message = "Status " + std::string(kind) + ": " + std::to_string(status) + " - " +
                          statusBits(status) + "\r";
    message += query == ctrl::DLE ? dleBitTexts(status) : enqBitTexts(status);
    ui::showPlainMessage(message);
}

}  // namespace driver
