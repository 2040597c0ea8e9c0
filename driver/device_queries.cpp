// Accessories (display, drawer, bell) and queries (clock, version, VAT rates,
// till information, daily reports of a day, status bytes, status check).
#include "driver/device_queries.h"

#include <charconv>
#include <cmath>

#include "contract/printer_commands.h"
#include "driver/frame_codec.h"
#include "driver/number_format.h"
#include "driver/printer_status_check.h"
#include "driver/receipt_printer.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"
#include "platform/regional_settings.h"

using namespace platform::literals;

namespace driver {
namespace {

namespace cmd = printer_command;

// A whole decimal number, nothing else.
bool toInteger(std::string_view text, int32_t& value) {
    // Surrounding text is removed by trimmed first, and an empty field fails. One leading '+' is
    // skipped by hand because from_chars does not accept it, while a '-' is parsed.
    std::string trimmedText = trimmed(text);
    if (trimmedText.empty()) return false;
    const char* begin = trimmedText.data();
    const char* end = begin + trimmedText.size();
    if (*begin == '+') ++begin;
    // Parsed aside: a field with a number only at its start ("3x") leaves the
    // variable as it was.
    int32_t parsed = 0;
    // from_chars fails with result_out_of_range beyond the int32 range. The ptr check rejects any
    // characters left after the digits.
    auto [ptr, ec] = std::from_chars(begin, end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

bool nextInteger(std::string& rest, char separator, int32_t& value) {
    // When rest holds no separator, the field counts as missing rather than taking the rest. So
    // every field read this way must be followed by the separator, the last one included.
    if (rest.find(separator) == std::string::npos) return false;
    return toInteger(splitAt(separator, rest), value);
}

// Caps the records read for one day in ReadDailyReports. The next record beyond the cap ends the
// read with kBadReply instead of looping on a printer that never sends the end marker.
constexpr int kMaxDailyRecords = 10000;  // the record loop always ends

// The fields of a totals record after its date: time, three counters, eight
// amounts.
bool readTotals(std::string& rest, DailyRecord& record) {
    int32_t hour = 0, minute = 0, second = 0;
    if (!nextInteger(rest, ';', hour) || !nextInteger(rest, ';', minute) ||
        !nextInteger(rest, ';', second))
        return false;
    // The three counters must be whole numbers of zero or more. A negative counter fails the whole
    // record.
    for (int32_t& c : record.counters)
        if (!nextInteger(rest, ';', c) || c < 0) return false;
    int32_t position = 1;
    for (double& amount : record.totals) {
        // Each of the eight amounts is parsed with the system's number settings. An empty,
        // unparsable or infinite amount fails the record.
        std::string field = nextText(rest, position);
        if (field.empty() || !platform::parseSystemNumber(field, amount) || !std::isfinite(amount))
            return false;
    }
    // The time fields are range-checked only after every field has been read. A failure here
    // leaves totalsRead false in parseDailyRecord.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    if (record.year < 0 || record.year > 7999) return false;  // year + 2000 stays a real year
    record.reportTime = platform::encodeDateTime(
        {record.year + 2000, record.month, record.day, hour, minute, second, 0});
    return true;
}

}  // namespace

std::string displayTextFrame(std::string_view text) {
    // Display frames use the unchecked builder rather than session_.Frame.
    return buildUncheckedFrame(cmd::kDisplay +
                               toMazovia(fixedField(textField(text, text.size()), 20)) + ctrl::CR);
}

std::string displayAmountFrame(double amount) {
    std::string text = formatDisplayAmount(amount);
    // Shorter amount texts are padded on the left to right-align them in 20 characters. A text of
    // 20 or more characters is sent as it is, without cutting.
    if (text.size() < 20) text.insert(0, 20 - text.size(), ' ');
    return buildUncheckedFrame(cmd::kDisplay + text + ctrl::CR);
}

std::string dailyReportsRequest(double day) {
    platform::CivilDateTime d = platform::decodeDateTime(day);
    // Seconds are always sent as 0. For example, 5 March 2024 14:30 gives the fields
    // 24;3;5;14;30;0. The empty text for earlier years becomes kBadDate in ReadDailyReports.
    if (d.year < 2000) return {};
    return std::string(cmd::kDailyRecordsKind) + ";" + std::to_string(d.year - 2000) + ";" +
           std::to_string(d.month) + ";" + std::to_string(d.day) + ";" + std::to_string(d.hour) +
           ";" + std::to_string(d.minute) + ";0" + cmd::kDailyRecords;
}

bool parseDateTimeReply(std::string_view reply, int32_t* fields[5]) {
    std::string rest(reply);
    splitAt('C', rest);
    // The fields are written in order, so a failure leaves the earlier ones filled and the later
    // ones as the caller set them. PobierzDateICzas sets them to -1 beforehand.
    for (int i = 0; i < 5; ++i)
        if (!nextInteger(rest, ';', *fields[i])) return false;
    return true;
}

bool parseDailyRecord(std::string_view payload, DailyRecord& record) {
    std::string rest(payload);
    splitAt('P', rest);
    // The kind is the text between the leading 'P' part and '#'. The date fields follow the next
    // 'X'.
    record.kind = splitAt('#', rest);
    splitAt('X', rest);
    if (!nextInteger(rest, ';', record.year) || !nextInteger(rest, ';', record.month) ||
        !nextInteger(rest, ';', record.day))
        return false;
    // Only records of kind "10" have their time, counters and amounts read. Other kinds still
    // return true, because their date alone decides whether ReadDailyReports goes on.
    record.totalsRead = record.kind == kDailyTotalsRecord && readTotals(rest, record);
    return true;
}

DeviceQueries::DeviceQueries(PrinterSession& session, Notifier& notifier)
    : session_(session), notifier_(notifier) {}

int32_t DeviceQueries::DisplayText(std::string_view text) {
    // A model without a customer display gets nothing sent and answers 0.
    if (!session_.Profile().hasCustomerDisplay) return code::kOk;
    return session_.SendConfirmed(displayTextFrame(text));
}

int32_t DeviceQueries::DisplayAmount(double amount) {
    if (!session_.Profile().hasCustomerDisplay) return code::kOk;
    return session_.SendConfirmed(displayAmountFrame(amount));
}

int32_t DeviceQueries::OpenDrawer() {
    // The profile decides whether the drawer command goes out through the session's Frame or the
    // unchecked builder.
    return session_.SendConfirmed(session_.Profile().drawerFrameChecked
                                      ? session_.Frame(cmd::kDrawer)
                                      : buildUncheckedFrame(cmd::kDrawer));
}

void DeviceQueries::Bell() {
    // The single BEL byte is sent raw, with no frame and no result to return.
    session_.SendCommand(std::string_view(&ctrl::BEL, 1));
}

int32_t DeviceQueries::ReadDateTime(int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                                    int32_t& minute) {
    std::string reply;
    DF_TRY(session_.Exchange(session_.Frame(cmd::kClock), reply));
    int32_t* fields[5] = {&year, &month, &day, &hour, &minute};
    // Only a reply whose five fields all parse counts as success; otherwise the message comes
    // first and then kBadReply.
    if (!parseDateTimeReply(reply, fields)) {
        notifier_.Message("Błąd odpowiedzi"_cp1250);
        return session_.Fail(code::kBadReply);
    }
    return code::kOk;
}

int32_t DeviceQueries::ReadVersion(std::string& type, std::string& version) {
    std::string reply;
    DF_TRY(session_.Exchange(session_.Frame(cmd::kVersion), reply));
    std::optional<std::string> payload = session_.ReplyPayload(reply);
    // When the session finds no payload in the reply, the error it recorded is returned.
    if (!payload) return session_.LastError();
    std::string rest = *payload;
    // Both markers are checked before any splitting, so a failed reply leaves the caller's type
    // and version untouched.
    if (rest.find('R') == std::string::npos || rest.find('/') == std::string::npos)
        return session_.Fail(code::kBadReply);
    splitAt('R', rest);
    std::string readType = splitAt('/', rest);
    // The type is the text between the first 'R' and the next '/'. The version is everything after
    // that '/'.
    type = readType;
    version = rest;
    return code::kOk;
}

int32_t DeviceQueries::ReadInfo(TDfInfo& info) {
    // The info is reset first, so any failure below leaves it at its defaults.
    info = TDfInfo{};
    std::string reply;
    // The exchange result is kept rather than returned at once. The reply is parsed anyway, and a
    // reply that parses counts as success even when the exchange reported a failure.
    const int32_t exchanged = session_.Exchange(session_.Frame(cmd::kTillInfo), reply);
    // Where every exchange is logged, the reply parsed is logged once more.
    if (!session_.Profile().logsLabelledCommands)
        session_.WriteSequenceLog("OdczytajPelneInfo", reply);
    switch (ParseInfo(reply, info)) {
        case ParseInfoResult::Ok:
            return code::kOk;
        case ParseInfoResult::NotClosed:
            notifier_.Message("Błąd w odpowiedzi z dukarki"_cp1250);
            return session_.Fail(code::kBadReplyFrame);
        case ParseInfoResult::NoFrame:
        case ParseInfoResult::BadContent:
            notifier_.Message("Błąd odpowiedzi z drukarki"_cp1250);
            break;
    }
    // For a missing frame or bad content, a failed exchange is returned in preference to
    // kBadReply.
    return exchanged == code::kOk ? session_.Fail(code::kBadReply) : exchanged;
}

int32_t DeviceQueries::ShowTillInfo() {
    TDfInfo info;
    DF_TRY(ReadInfo(info));
    std::string message = "Informacje pobrane z drukarki.\r\n";
    message += "Data  : " + info.DateText + "\r\n";
    message += "Numer : " + info.UniqueNumber + "\r\n";
    message += "Stawki VAT : ";
    // Only the first six rates are shown, each divided by 100, so 2300 is shown as 23.
    for (size_t i = 0; i < 6; ++i) message += formatGeneralAmount(info.Rates[i] / 100.0) + " , ";
    notifier_.Message(message);
    return code::kOk;
}

int32_t DeviceQueries::ReadVatRates(double rates[7]) {
    // The port is checked before any exchange. A closed port gives a message and kPortNotOpen.
    if (!session_.PortReady()) {
        notifier_.Message("Port jest zamknięty"_cp1250);
        return code::kPortNotOpen;
    }
    TDfInfo info;
    DF_TRY(ReadInfo(info));
    for (size_t i = 0; i < 7; ++i) rates[i] = info.Rates[i];
    // Where the profile marks rate G as unknown, the seventh slot is -1 whatever the printer sent.
    if (session_.Profile().rateGUnknown) rates[6] = -1;
    // The result is the session's CommandResult after the read, not a fixed 0.
    return session_.CommandResult();
}

int32_t DeviceQueries::ReadDailyReports(TDailyTotals& totals, double day) {
    // Everything is cleared first, so each early return leaves zeros. The only exception is the
    // rates, once they have been filled below.
    for (double& rate : totals.RatePercent) rate = 0;
    totals.Found = 0;
    totals.ReportTime = 0;
    for (int32_t& counter : totals.Counters) counter = 0;
    for (double& total : totals.Totals) total = 0;

    const std::string request = dailyReportsRequest(day);
    if (request.empty()) return code::kBadDate;  // days before 2000 do not fit the request

    double rates[7];
    // The VAT rates are read before the records, so a closed port or a failed info read ends here.
    // The rates held in hundredths become percentages, for example 2300 gives 23.
    DF_TRY(ReadVatRates(rates));
    for (size_t i = 0; i < 7; ++i) totals.RatePercent[i] = rates[i] / 100.0;

    const platform::CivilDateTime wanted = platform::decodeDateTime(day);
    std::string reply;
    // Some models open the listing with a confirmed send and then need a request for the first
    // record. Others answer the request itself with the first record.
    if (session_.Profile().dailyReportsOpenWithSend) {
        DF_TRY(session_.SendConfirmed(session_.Frame(request)));
        DF_TRY(session_.Exchange(session_.Frame(cmd::kNextDailyRecord), reply));
    } else {
        DF_TRY(session_.Exchange(session_.Frame(request), reply));
    }

    // Reading stops on an empty reply or a reply holding the end marker. Each pass handles one
    // record.
    for (int records = 0; !reply.empty() && reply.find(cmd::kDailyRecordsEnd) == std::string::npos;
         ++records) {
        if (records >= kMaxDailyRecords) return session_.Fail(code::kBadReply);
        std::optional<std::string> payload = session_.ReplyPayload(reply);
        if (!payload) return session_.LastError();
        DailyRecord record;
        if (!parseDailyRecord(*payload, record)) return session_.Fail(code::kBadReply);
        // The first record of another day ends the read with 0, keeping whatever was summed so
        // far.
        if (record.year != wanted.year - 2000 || record.month != wanted.month ||
            record.day != wanted.day)
            break;
        // All totals records of the day are summed. ReportTime is the time of the last one read.
        if (record.kind == kDailyTotalsRecord) {
            if (!record.totalsRead) return session_.Fail(code::kBadReply);
            totals.ReportTime = record.reportTime;
            for (size_t i = 0; i < 3; ++i)
                if (__builtin_add_overflow(totals.Counters[i], record.counters[i],
                                           &totals.Counters[i]))
                    return session_.Fail(code::kBadReply);
            for (size_t i = 0; i < 8; ++i)
                if (!std::isfinite(totals.Totals[i] += record.totals[i]))
                    return session_.Fail(code::kBadReply);
            totals.Found = 1;
        }
        // Records of other kinds are passed over: the next record is asked for.
        DF_TRY(session_.Exchange(session_.Frame(cmd::kNextDailyRecord), reply));
    }
    return code::kOk;
}

void DeviceQueries::ShowStatusBytes(std::string_view kind) {
    if (!session_.Profile().hasStatusByteMessage) return;
    if (!session_.PortReady()) {
        notifier_.Message("Port jest zamknięty"_cp1250);
        return;
    }
    char query;
    // Only the exact, case-sensitive texts "ENQ" and "DLE" are accepted.
    if (kind == "ENQ") {
        query = ctrl::ENQ;
    } else if (kind == "DLE") {
        query = ctrl::DLE;
    } else {
        notifier_.Message("Błędny parametr funkcji"_cp1250);
        return;
    }
    std::string reply;
    // The exchange result is ignored. An empty reply means nothing is shown.
    session_.Exchange(std::string_view(&query, 1), reply);
    if (reply.empty()) return;
    const auto status = static_cast<uint8_t>(reply[0]);
    // The first reply byte is shown in decimal, followed by its bit rendering and the bit texts of
    // the queried kind.
    std::string message = "Status " + std::string(kind) + ": " + std::to_string(status) + " - " +
                          statusBits(status) + "\r";
    message += query == ctrl::DLE ? dleBitTexts(status) : enqBitTexts(status);
    notifier_.Message(message);
}

// When the query itself fails the status bits say nothing; the failure is
// the problem to report (the printer does not answer, the port is closed).
int32_t DeviceQueries::CheckPrinterStatus() {
    EnqStatus status;
    std::string line;
    if (const int32_t failure = session_.QueryEnq(status); failure == code::kOk)
        line = statusCheckLine(status);
    else
        line = session_.ErrorText(failure) + "\r";
    // An empty line means no problem, and 0 is returned without a message.
    if (line.empty()) return code::kOk;
    notifier_.Error(statusCheckMessage(line));
    return kProblemShown;
}

}  // namespace driver
