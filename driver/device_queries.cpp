// Accessories (display, drawer, bell) and queries (clock, version, VAT rates,
// till information, daily reports of a day).
#include "driver/device_queries.h"

#include <charconv>
#include <cmath>

#include "driver/cp1250_literal.h"
#include "driver/driver_object.h"
#include "driver/frame_codec.h"
#include "driver/number_format.h"
#include "driver/receipt_printer.h"
#include "platform/date_time.h"
#include "platform/regional_settings.h"
#include "ui/ui.h"

namespace driver {
namespace {

// A whole decimal number, nothing else.
bool toInteger(std::string_view text, int32_t& value) {
    std::string trimmedText = trimmed(text);
    if (trimmedText.empty()) return false;
    const char* begin = trimmedText.data();
    const char* end = begin + trimmedText.size();
    if (*begin == '+') ++begin;
    // Parsed aside: a field with a number only at its start ("3x") leaves the
    // variable as it was.
    int32_t parsed = 0;
    auto [ptr, ec] = std::from_chars(begin, end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

bool nextInteger(std::string& rest, char separator, int32_t& value) {
    if (rest.find(separator) == std::string::npos) return false;
    return toInteger(splitAt(separator, rest), value);
}

constexpr int kMaxDailyRecords = 10000;  // the record loop always ends

}  // namespace

std::string displayTextFrame(std::string_view text) {
    return buildUncheckedFrame("5$d" + toMazovia(fixedField(textField(text, text.size()), 20)) +
                               ctrl::CR);
}

std::string displayAmountFrame(double amount) {
    std::string text = formatDisplayAmount(amount);
    if (text.size() < 20) text.insert(0, 20 - text.size(), ' ');
    return buildUncheckedFrame("5$d" + text + ctrl::CR);
}

std::string dailyReportsRequest(double day) {
    platform::CivilDateTime d = platform::decodeDateTime(day);
    if (d.year < 2000) return {};
    return "25;" + std::to_string(d.year - 2000) + ";" + std::to_string(d.month) + ";" +
           std::to_string(d.day) + ";" + std::to_string(d.hour) + ";" + std::to_string(d.minute) +
           ";0#s";
}

bool parseDateTimeReply(std::string_view reply, int32_t* fields[5]) {
    std::string rest(reply);
    splitAt('C', rest);
    for (int i = 0; i < 5; ++i)
        if (!nextInteger(rest, ';', *fields[i])) return false;
    return true;
}

int32_t TDfThermal::DisplayText(std::string_view text) {
    if (!profile_.hasCustomerDisplay) return code::kOk;
    int32_t result = sendCommand(displayTextFrame(text));
    return result != code::kOk ? result : CommandResult();
}

int32_t TDfThermal::DisplayAmount(double amount) {
    if (!profile_.hasCustomerDisplay) return code::kOk;
    int32_t result = sendCommand(displayAmountFrame(amount));
    return result != code::kOk ? result : CommandResult();
}

int32_t TDfThermal::OpenDrawer() {
    std::string command = profile_.drawerFrameChecked ? frame("1$d") : buildUncheckedFrame("1$d");
    int32_t result = sendCommand(command);
    return result != code::kOk ? result : CommandResult();
}

void TDfThermal::Bell() {
    sendCommand(std::string_view(&ctrl::BEL, 1));
}

int32_t TDfThermal::ReadDateTime(int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                                 int32_t& minute) {
    std::string reply;
    if (!Exchange(frame("#c"), reply)) return LastError;
    int32_t* fields[5] = {&year, &month, &day, &hour, &minute};
    if (!parseDateTimeReply(reply, fields)) {
        ui::showPlainMessage("Błąd odpowiedzi"_cp1250);
        return LastError = code::kBadReply;
    }
    return code::kOk;
}

int32_t TDfThermal::ReadVersion(std::string& type, std::string& version) {
    std::string reply;
    if (!Exchange(frame("#v"), reply)) return LastError;
    std::optional<std::string> payload = ReplyPayload(reply);
    if (!payload) return LastError;
    std::string rest = *payload;
    if (rest.find('R') == std::string::npos || rest.find('/') == std::string::npos)
        return LastError = code::kBadReply;
    splitAt('R', rest);
    std::string readType = splitAt('/', rest);
    type = readType;
    version = rest;
    return code::kOk;
}

int32_t TDfThermal::ReadInfo(TDfInfo& info) {
    info = TDfInfo{};
    std::string reply;
    const bool exchanged = Exchange(frame("23#s"), reply);
    const int32_t exchangeError = LastError;
    // Where every exchange is logged, the reply parsed is logged once more.
    if (!profile_.logsLabelledCommands) WriteSequenceLog("OdczytajPelneInfo", reply);
    switch (ParseInfo(reply, info)) {
        case ParseInfoResult::Ok:
            return code::kOk;
        case ParseInfoResult::NotClosed:
            ui::showPlainMessage("Błąd w odpowiedzi z dukarki"_cp1250);
            return LastError = code::kBadReplyFrame;
        case ParseInfoResult::NoFrame:
        case ParseInfoResult::BadContent:
            ui::showPlainMessage("Błąd odpowiedzi z drukarki"_cp1250);
            break;
    }
    return exchanged ? (LastError = code::kBadReply) : exchangeError;
}

int32_t TDfThermal::ReadVatRates(double rates[7]) {
    if (!portReady()) {
        ui::showPlainMessage("Port jest zamknięty"_cp1250);
        return code::kPortNotOpen;
    }
    TDfInfo info;
    int32_t result = ReadInfo(info);
    if (result != code::kOk) return result;
    for (size_t i = 0; i < 7; ++i) rates[i] = info.Rates[i];
    if (profile_.rateGUnknown) rates[6] = -1;
    return CommandResult();
}

int32_t TDfThermal::ReadDailyReports(TDailyTotals& totals, double day) {
    for (double& rate : totals.RatePercent) rate = 0;
    totals.Found = 0;
    totals.ReportTime = 0;
    for (int32_t& counter : totals.Counters) counter = 0;
    for (double& total : totals.Totals) total = 0;

    const std::string request = dailyReportsRequest(day);
    if (request.empty()) return 7;  // "Nieprawidłowa data": days before 2000 do not fit the request

    double rates[7];
    int32_t result = ReadVatRates(rates);
    if (result != code::kOk) return result;
    for (size_t i = 0; i < 7; ++i) totals.RatePercent[i] = rates[i] / 100.0;

    const platform::CivilDateTime wanted = platform::decodeDateTime(day);
    std::string reply;
    if (profile_.dailyReportsOpenWithSend) {
        if ((result = sendCommand(frame(request))) != code::kOk) return result;
        if ((result = CommandResult()) != code::kOk) return result;
        if (!Exchange(frame("27#s"), reply)) return LastError;
    } else if (!Exchange(frame(request), reply)) {
        return LastError;
    }

    for (int records = 0; !reply.empty() && reply.find("25#X") == std::string::npos; ++records) {
        if (records >= kMaxDailyRecords) return LastError = code::kBadReply;
        std::optional<std::string> payload = ReplyPayload(reply);
        if (!payload) return LastError;
        std::string rest = *payload;
        splitAt('P', rest);
        std::string kind = splitAt('#', rest);
        splitAt('X', rest);
        int32_t year = 0, month = 0, dayOfMonth = 0;
        if (!nextInteger(rest, ';', year) || !nextInteger(rest, ';', month) ||
            !nextInteger(rest, ';', dayOfMonth))
            return LastError = code::kBadReply;
        if (year != wanted.year - 2000 || month != wanted.month || dayOfMonth != wanted.day) break;
        if (kind == "10") {
            int32_t hour = 0, minute = 0, second = 0, counters[3] = {0, 0, 0};
            if (!nextInteger(rest, ';', hour) || !nextInteger(rest, ';', minute) ||
                !nextInteger(rest, ';', second))
                return LastError = code::kBadReply;
            for (int32_t& c : counters)
                if (!nextInteger(rest, ';', c) || c < 0) return LastError = code::kBadReply;
            double amounts[8];
            int32_t position = 1;
            for (double& amount : amounts) {
                std::string field = nextText(rest, position);
                if (field.empty() || !platform::parseSystemNumber(field, amount) ||
                    !std::isfinite(amount))
                    return LastError = code::kBadReply;
            }
            platform::CivilDateTime when{year + 2000, month, dayOfMonth, hour, minute, second, 0};
            if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
                return LastError = code::kBadReply;
            totals.ReportTime = platform::encodeDateTime(when);
            for (size_t i = 0; i < 3; ++i)
                if (__builtin_add_overflow(totals.Counters[i], counters[i], &totals.Counters[i]))
                    return LastError = code::kBadReply;
            for (size_t i = 0; i < 8; ++i)
                if (!std::isfinite(totals.Totals[i] += amounts[i]))
                    return LastError = code::kBadReply;
            totals.Found = 1;
        }
        // Records of other kinds are passed over: the next record is asked for.
        if (!Exchange(frame("27#s"), reply)) return LastError;
    }
    return code::kOk;
}

}  // namespace driver
