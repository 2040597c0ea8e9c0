// A program run as a child process of a test: started with extra environment
// variables and its output in files, waited for with a bound, killed at the
// latest when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

extern char** environ;

namespace test_support {

// This process's environment with the extra "NAME=value" entries, each of
// which replaces the inherited variable of its name.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const auto& x : extra) replaced = replaced || nameOf(x) == nameOf(*e);
        if (!replaced) environment.push_back(*e);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> environment{};  // extra "NAME=value" entries
        std::filesystem::path out{}, err{};      // where its output goes (else inherited)
        bool inputPipe = false;                  // standard input from input(), else /dev/null
    };

    // arguments[0] is the program, looked up on PATH when it holds no '/'.
    ChildProcess(std::vector<std::string> arguments, const Options& options) {
        int pipeFds[2] = {-1, -1};
        if (options.inputPipe && ::pipe2(pipeFds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (options.inputPipe)
            posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        else
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!options.out.empty())
            posix_spawn_file_actions_addopen(&actions, 1, options.out.c_str(), O_WRONLY | O_CREAT,
                                             0600);
        if (!options.err.empty())
            posix_spawn_file_actions_addopen(&actions, 2, options.err.c_str(), O_WRONLY | O_CREAT,
                                             0600);
        std::vector<std::string> environment = environmentWith(options.environment);
        int rc = posix_spawnp(&pid_, arguments.at(0).c_str(), &actions, nullptr,
                              pointers(arguments).data(), pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        if (options.inputPipe) {
            ::close(pipeFds[0]);
            input_ = pipeFds[1];
        }
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + arguments[0]);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        closeInput();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // True until the process has ended.
    bool running() {
        if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
    }
    void signal(int number) {
        if (pid_ > 0) ::kill(pid_, number);
    }
    // Its process id while it runs.
    pid_t pid() const { return pid_; }
    // The write end of its standard input (with inputPipe).
    int input() const { return input_; }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    // Its exit code once it has ended; -1 when it ended by a signal or had to
    // be killed because it was still running after the limit.
    int waitFor(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

  private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> out;
        for (auto& t : texts) out.push_back(t.data());
        out.push_back(nullptr);
        return out;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    int input_ = -1;
};

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally (or was killed at the limit)
    std::string out, err;
};

// Runs a program to its end (killed after the limit) and collects its output.
inline ProcessResult runProgram(std::vector<std::string> arguments,
                                const std::vector<std::string>& environment = {},
                                std::chrono::seconds limit = std::chrono::seconds(60)) {
    TempDir outputs;
    ProcessResult result;
    {
        ChildProcess child(
            std::move(arguments),
            {.environment = environment, .out = outputs / "out", .err = outputs / "err"});
        result.exitCode = child.waitFor(limit);
    }
    result.out = readBytes(outputs / "out");
    result.err = readBytes(outputs / "err");
    return result;
}

}  // namespace test_support
