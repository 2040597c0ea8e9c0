#include "ui/stderr_output.h"

#include <errno.h>
#include <unistd.h>

namespace ui {

void writeToStderr(std::string_view utf8) {
    const char* p = utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere to write to: the message is lost, the call goes on
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace ui
