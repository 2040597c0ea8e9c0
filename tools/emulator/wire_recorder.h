// Records the bytes the emulator received and sent on the line, for tests
// (fetched through the control channel) and, optionally, as a readable log
// file for people.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace emulator {

class WireRecorder {
  public:
    WireRecorder() = default;
    WireRecorder(const WireRecorder&) = delete;
    WireRecorder& operator=(const WireRecorder&) = delete;
    ~WireRecorder();

    // Opens (truncates) the readable log; false with the system's text.
    bool openLog(const std::string& path, std::string& error);

    void received(std::string_view bytes);
    void sent(std::string_view bytes);
    // Bytes meant for the line that nobody could take (no client connected).
    void dropped(std::string_view bytes);
    void note(std::string_view text);

    const std::string& receivedBytes() const { return received_; }
    const std::string& sentBytes() const { return sent_; }
    void clearReceived() { received_.clear(); }
    void clearSent() { sent_.clear(); }

    // Each record keeps at most this much; the oldest half goes first.
    static constexpr size_t kLimit = 8 * 1024 * 1024;

  private:
    void append(std::string& record, std::string_view bytes);
    void log(const char* direction, std::string_view bytes);

    std::string received_, sent_;
    std::FILE* log_ = nullptr;
};

// "1B 50 23 63 ..  <ESC>P#c..": hex and a readable form with control names.
std::string readableBytes(std::string_view bytes);

}  // namespace emulator
