// ledgix-terminal run as a child process for a test, stopped at the end.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/manager/test_support.h"
#include "tests/remote/loopback.h"

extern char** environ;

namespace remote_test {

class TerminalProcess {
  public:
    // Starts ledgix-terminal with the arguments and the extra environment
    // ("NAME=value"), and waits until it accepts connections on address.
    TerminalProcess(const std::string& address, std::vector<std::string> args,
                    std::vector<std::string> env = {}) {
        std::string program = ledgix_test::binDir() + "/ledgix-terminal";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start " + program);
        for (int i = 0; i < 200; ++i) {
            int fd = connectTo(address);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("ledgix-terminal ended at start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("ledgix-terminal does not listen on " + address);
    }
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;
    ~TerminalProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace remote_test
