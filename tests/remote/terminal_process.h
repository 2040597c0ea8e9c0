// ledgix-terminal run as a child process for a test, stopped at the end.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/manager/test_support.h"
#include "tests/remote/loopback.h"
#include "tests/support/child_process.h"

namespace remote_test {

class TerminalProcess {
  public:
    // Starts ledgix-terminal with the arguments and the extra environment
    // ("NAME=value"), and waits until it accepts connections on address.
    TerminalProcess(const std::string& address, std::vector<std::string> args,
                    std::vector<std::string> env = {}) {
        const std::string program = ledgix_test::binDir() + "/ledgix-terminal";
        args.insert(args.begin(), program);
        child_ = std::make_unique<test_support::ChildProcess>(
            std::move(args), test_support::ChildProcess::Options{.environment = std::move(env)});
        for (int i = 0; i < 200; ++i) {
            int fd = connectTo(address);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            if (!child_->running()) throw std::runtime_error("ledgix-terminal ended at start");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("ledgix-terminal does not listen on " + address);
    }
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;
    ~TerminalProcess() {
        child_->signal(SIGTERM);
        child_->waitFor(std::chrono::seconds(5));
    }

  private:
    std::unique_ptr<test_support::ChildProcess> child_;
};

}  // namespace remote_test
