/*
 * Builds the UI log's JSON lines for dialogs and wait-window changes and appends each one to the
 * file named by LEDGIX_UI_LOG. Every line begins with the module field from start(). appendLogLine
 * opens, writes and closes the file for each line, and only the first failure is reported on
 * standard error.
 */
#include "ui/ui_log.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/code_page.h"
#include "ui/json_line.h"
#include "ui/module_name.h"
#include "ui/stderr_output.h"

namespace ui {
namespace {

// The flag is exchanged atomically, so across threads only the first failure prints a note; every
// later failure returns silently.
void noteFailure(const char* path, int error) {
    static std::atomic<bool> noted{false};
    if (noted.exchange(true)) return;
    writeToStderr(std::string("ledgix ui: cannot write the UI log ") + path + ": " +
                  std::strerror(error) + "\n");
}

JsonLine start() {
    return JsonLine().text("module", platform::cp1250ToUtf8(moduleName()));
}

// The displayed caption of the shown button at a position; null when none.
JsonLine& buttonField(JsonLine& line, const char* key, const Dialog& dialog, int position) {
    const ButtonInfo* b = shownButton(dialog, position);
    if (b == nullptr) return line.null(key);
    return line.text(key, platform::cp1250ToUtf8(displayCaption(b->caption)));
}

}  // namespace

// An empty value counts as unset, the same test appendLogLine makes before opening the file.
bool uiLogEnabled() {
    const char* path = std::getenv(kLogVariable);
    return path != nullptr && *path != '\0';
}

void appendLogLine(const std::string& line) {
    const char* path = std::getenv(kLogVariable);
    if (path == nullptr || *path == '\0') return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return noteFailure(path, errno);
    ssize_t n;
    // A write interrupted by a signal is retried with the whole line, so the line still goes out
    // in one call.
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    // A short write sets no errno of its own, so it is reported as ENOSPC.
    if (n != static_cast<ssize_t>(line.size())) noteFailure(path, n < 0 ? errno : ENOSPC);
    ::close(fd);
}

void logDialog(const Dialog& dialog, int result) {
    std::vector<std::string> captions;
    for (const auto& b : dialog.buttons)
        captions.push_back(platform::cp1250ToUtf8(displayCaption(b.caption)));
    JsonLine line = start();
    line.text("kind", dialogKindName(dialog.kind))
        .text("caption", platform::cp1250ToUtf8(dialog.caption))
        .text("text", platform::cp1250ToUtf8(dialog.text))
        .texts("buttons", captions);
    // Default and cancel are looked up by position, so a position naming no shown button logs null
    // rather than a caption.
    buttonField(line, "default", dialog, dialog.defaultPosition);
    buttonField(line, "cancel", dialog, dialog.cancelPosition);
    appendLogLine(line.number("result", result).str());
}

void logWait(const char* action, const std::string& text) {
    appendLogLine(start().text("wait", action).text("text", platform::cp1250ToUtf8(text)).str());
}

}  // namespace ui
