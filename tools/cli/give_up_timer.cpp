#include "tools/cli/give_up_timer.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace cli {

void startGiveUpTimer(unsigned seconds) {
    if (seconds == 0) return;
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::fprintf(stderr, "ledgix-cli: no answer from the terminal within %u s; giving up\n",
                     seconds);
        std::fflush(stderr);
        // The call in progress cannot be abandoned cleanly: end the process.
        ::_exit(101);
    }).detach();
}

}  // namespace cli
