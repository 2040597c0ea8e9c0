// ledgix-terminal run as a child process for a test, stopped at the end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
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
    struct Extra {
        std::vector<std::string> env;  // "NAME=value" added to the environment
        std::string logFile;           // standard error goes here when given
        int maxDescriptors = 0;        // RLIMIT_NOFILE when not 0
    };

    // Starts ledgix-terminal with the arguments and waits until it accepts
    // connections on address.
    TerminalProcess(const std::string& address, std::vector<std::string> args,
                    std::vector<std::string> env = {})
        : TerminalProcess(address, std::move(args), Extra{std::move(env), "", 0}) {}
    TerminalProcess(const std::string& address, std::vector<std::string> args, Extra extra) {
        std::string program = ledgix_test::binDir() + "/ledgix-terminal";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = extra.env;
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot start " + program);
        if (pid_ == 0) {
            if (!extra.logFile.empty()) {
                int fd = ::open(extra.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                if (fd >= 0) ::dup2(fd, 2);
            }
            if (extra.maxDescriptors > 0) {
                rlimit limit{rlim_t(extra.maxDescriptors), rlim_t(extra.maxDescriptors)};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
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
        if (!stop(std::chrono::seconds(5))) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

    // Sends SIGTERM; true when the process ended within the limit.
    bool stop(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return true;
        kill(pid_, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Processor time the process has used so far, in clock ticks.
    long cpuTicks() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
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
    pid_t pid_ = -1;
};

}  // namespace remote_test
