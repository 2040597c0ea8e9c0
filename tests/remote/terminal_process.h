// ledgix-terminal run as a child process for a test, stopped at the end.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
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
    struct Extra {
        std::vector<std::string> env;  // "NAME=value" added to the environment
        std::string logFile;           // standard error goes here when given
        int maxDescriptors = 0;        // its limit of open descriptors when not 0
    };

    // Starts ledgix-terminal with the arguments and waits until it accepts
    // connections on address.
    TerminalProcess(const std::string& address, std::vector<std::string> args,
                    std::vector<std::string> env = {})
        : TerminalProcess(address, std::move(args), Extra{std::move(env), "", 0}) {}
    TerminalProcess(const std::string& address, std::vector<std::string> args, Extra extra) {
        args.insert(args.begin(), ledgix_test::binDir() + "/ledgix-terminal");
        // prlimit sets the limit and then executes the terminal in its place.
        if (extra.maxDescriptors > 0)
            args.insert(args.begin(),
                        {"prlimit", "--nofile=" + std::to_string(extra.maxDescriptors), "--"});
        test_support::ChildProcess::Options options{.environment = std::move(extra.env)};
        if (!extra.logFile.empty()) options.err = extra.logFile;
        child_ = std::make_unique<test_support::ChildProcess>(std::move(args), options);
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

    // Sends SIGTERM; true when the process ended within the limit.
    bool stop(std::chrono::milliseconds limit) {
        child_->signal(SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (child_->running()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return true;
    }

    // Processor time the process has used so far, in clock ticks.
    long cpuTicks() const {
        std::ifstream stat("/proc/" + std::to_string(child_->pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        return utime + stime;
    }

  private:
    std::unique_ptr<test_support::ChildProcess> child_;
};

}  // namespace remote_test
