/*
 * Keeps a task's log lines in memory, each either time-stamped or indented to line up under the
 * stamped text. A separate function writes a list of lines to a file, each ending in CR LF.
 */
#include "exporter/log_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "exporter/texts.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"

using namespace platform::literals;

namespace dornval {

LogBuffer::LogBuffer(Clock clock) : clock_(std::move(clock)) {}

void LogBuffer::addLine(const std::string& text, bool timeStamped) {
    if (timeStamped)
        lines_.push_back(platform::formatLogStamp(clock_()) + "  " + text);
    else
        lines_.push_back(std::string(21, ' ') + text);
}

void appendLinesToFile(const std::vector<std::string>& lines, const std::filesystem::path& path,
                       bool append) {
    std::string text;
    // The whole text is built first, so the loop below writes it in as few calls as the system
    // allows.
    for (const std::string& line : lines) text += line + "\r\n";
    // O_APPEND: every write lands at the end, also with another writer.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0666);
    auto fail = [&](int error) {
        throw std::runtime_error("Nie można zapisać pliku "_cp1250 + w1250(path.string()) + ": " +
                                 w1250(std::strerror(error)));
    };
    if (fd < 0) fail(errno);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved before close, because close may change it.
            int error = errno;
            ::close(fd);
            fail(error);
        }
        done += static_cast<size_t>(n);
    }
    // A failing close also throws.
    if (::close(fd) != 0) fail(errno);
}

}  // namespace dornval
