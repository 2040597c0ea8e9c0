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

void noteFailure(const char* path, int error) {
    static std::atomic<bool> noted{false};
    if (noted.exchange(true)) return;
    writeToStderr(std::string("ledgix ui: cannot write the UI log ") + path + ": " +
                  std::strerror(error) + "\n");
}

void appendLine(const std::string& line) {
    const char* path = std::getenv(kLogVariable);
    if (path == nullptr || *path == '\0') return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return noteFailure(path, errno);
    ssize_t n;
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(line.size())) noteFailure(path, n < 0 ? errno : ENOSPC);
    ::close(fd);
}

JsonLine start() {
    return JsonLine().text("module", platform::cp1250ToUtf8(moduleName()));
}

}  // namespace

void logDialog(const Dialog& dialog, int result) {
    std::vector<std::string> captions;
    for (const auto& b : dialog.buttons)
        captions.push_back(platform::cp1250ToUtf8(displayCaption(b.caption)));
    appendLine(start()
                   .text("kind", dialogKindName(dialog.kind))
                   .text("caption", platform::cp1250ToUtf8(dialog.caption))
                   .text("text", platform::cp1250ToUtf8(dialog.text))
                   .texts("buttons", captions)
                   .number("result", result)
                   .str());
}

void logWait(const char* action, const std::string& text) {
    appendLine(start().text("wait", action).text("text", platform::cp1250ToUtf8(text)).str());
}

void logForm(const std::string& formName, int result) {
    appendLine(
        start().text("form", platform::cp1250ToUtf8(formName)).number("result", result).str());
}

}  // namespace ui
