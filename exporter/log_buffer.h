// The exporter's log: a buffer of lines per task, appended to the log file
// (Windows-1250, CR LF) at the end of the task. The file is never truncated.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dornval {

class LogBuffer {
  public:
    using Clock = std::function<double()>;
    // The clock gives the local date and time as a date-time value.
    explicit LogBuffer(Clock clock);

    // A time-stamped line: "yyyy.mm.dd hh:mm:ss", two spaces, the text; a plain
    // line: 21 spaces and the text.
    void addLine(const std::string& text, bool timeStamped);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    Clock clock_;
    std::vector<std::string> lines_;
};

// Writes every line followed by CR LF; with `append` the lines go to the end of
// an existing file, otherwise the file is created or emptied first. Throws
// std::runtime_error when the file cannot be written.
void appendLinesToFile(const std::vector<std::string>& lines, const std::filesystem::path& path,
                       bool append);

}  // namespace dornval
