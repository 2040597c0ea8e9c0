/*
 * Keeps two in-memory records, one of the bytes received and one of the bytes sent, and can also
 * write each RX, TX and dropped chunk and each note as a timestamped line in a log file. received
 * and sent grow a record through append and then log the chunk. dropped and note only log. Records
 * are capped by dropping their older half. The log is flushed after every line, so it is complete
 * whenever the program stops.
 */
#include "tools/emulator/wire_recorder.h"

#include <sys/time.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "tools/emulator/hex.h"

namespace emulator {

namespace {

const char* controlName(unsigned char byte) {
    switch (byte) {
        case 0x05:
            return "<ENQ>";
        case 0x07:
            return "<BEL>";
        case 0x0D:
            return "<CR>";
        case 0x10:
            return "<DLE>";
        case 0x11:
            return "<XON>";
        case 0x13:
            return "<XOFF>";
        case 0x18:
            return "<CAN>";
        case 0x1B:
            return "<ESC>";
        default:
            return nullptr;
    }
}

// Gives local wall-clock time as HH:MM:SS.mmm. The microseconds divided by 1000 give the
// milliseconds, from 0 to 999.
std::string timestamp() {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, int(now.tv_usec / 1000));
    return buffer;
}

}  // namespace

// Takes toHex's output two characters at a time and joins the pairs with spaces, so the bytes 1B
// 50 give "1B 50  <ESC>P". A byte with no name that is outside printable ASCII shows as its hex in
// angle brackets.
std::string readableBytes(std::string_view bytes) {
    std::string hex = toHex(bytes), spaced, text;
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (i > 0) spaced += ' ';
        spaced += hex.substr(i, 2);
    }
    for (unsigned char byte : bytes) {
        if (const char* name = controlName(byte))
            text += name;
        else if (byte >= 0x20 && byte < 0x7F)
            text += char(byte);
        else
            text += "<" + toHex(std::string(1, char(byte))) + ">";
    }
    return spaced + "  " + text;
}

WireRecorder::~WireRecorder() {
    if (log_) std::fclose(log_);
}

// Opens the new file before closing the old one, so a failed open keeps the current log and only
// sets error.
bool WireRecorder::openLog(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (log_) std::fclose(log_);
    log_ = file;
    return true;
}

void WireRecorder::received(std::string_view bytes) {
    append(received_, bytes);
    log("RX", bytes);
}

void WireRecorder::sent(std::string_view bytes) {
    append(sent_, bytes);
    log("TX", bytes);
}

void WireRecorder::dropped(std::string_view bytes) {
    log("--", bytes);
}

void WireRecorder::note(std::string_view text) {
    if (!log_) return;
    std::fprintf(log_, "%s == %.*s\n", timestamp().c_str(), int(text.size()), text.data());
    std::fflush(log_);
}

void WireRecorder::append(std::string& record, std::string_view bytes) {
    // Drops the older half when the new chunk would pass the cap. For example, a 6 MiB record
    // given a 3 MiB chunk totals 9 MiB, which is over 8 MiB. The record keeps its newest 3 MiB and
    // then grows back to 6 MiB.
    if (record.size() + bytes.size() > kLimit) record.erase(0, record.size() / 2);
    record.append(bytes);
}

void WireRecorder::log(const char* direction, std::string_view bytes) {
    // Writes no line for an empty chunk, and nothing at all without an open log. note differs
    // here: it also writes empty text.
    if (!log_ || bytes.empty()) return;
    std::fprintf(log_, "%s %s %s\n", timestamp().c_str(), direction, readableBytes(bytes).c_str());
    std::fflush(log_);
}

}  // namespace emulator
