#include "tools/cli/give_up_timer.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace cli {

void startGiveUpTimer(unsigned seconds, std::string outLine) {
    if (seconds == 0) return;
    std::thread([seconds, outLine = std::move(outLine)] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::fprintf(stderr, "ledgix-cli: no answer from the terminal within %u s; giving up\n",
                     seconds);
        std::fflush(stderr);
        // Written whole and unbuffered: the main thread's output is not flushed.
        for (size_t done = 0; done < outLine.size();) {
            const ssize_t n = ::write(STDOUT_FILENO, outLine.data() + done, outLine.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // The call in progress cannot be abandoned cleanly: end the process.
        ::_exit(101);
    }).detach();
}

}  // namespace cli
