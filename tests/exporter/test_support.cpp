#include "test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/code_page.h"

extern char** environ;

namespace dornval::test {
namespace {

// Waits for the child at most `timeoutSeconds`, then kills it. The exit code,
// or -1 when killed.
int waitBounded(pid_t pid, int timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!extra.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::string text = readFile(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string cp(const std::string& utf8) {
    return platform::utf8ToCp1250(utf8);
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

ProcessResult runProcess(const fs::path& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment,
                         int timeoutSeconds) {
    TempDir outputs;
    fs::path outPath = outputs / "out", errPath = outputs / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environmentWith(environment);
    auto argvPtrs = pointers(argv);
    auto envPtrs = pointers(env);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPtrs.data(), envPtrs.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program.string());
    ProcessResult result;
    result.exitCode = waitBounded(pid, timeoutSeconds);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

SmtpTestServer::SmtpTestServer(const std::string& host, const SmtpServerOptions& options)
    : host_(host) {
    std::vector<std::string> argv{
        DORNVAL_PYTHON3, std::string(DORNVAL_TEST_DIR) + "/smtp_server.py",
        "--host",        host,
        "--dir",         dir_.path().string()};
    if (!options.user.empty()) {
        argv.insert(argv.end(), {"--user", options.user, "--password", options.password});
    }
    if (options.refuseLogin) argv.push_back("--refuse-login");
    if (options.tls) argv.push_back("--tls");
    if (options.plainAuth) argv.push_back("--plain-auth");

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    std::vector<std::string> env = environmentWith({});
    auto argvPtrs = pointers(argv);
    auto envPtrs = pointers(env);
    int rc =
        posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argvPtrs.data(), envPtrs.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    stdinFd_ = pipeFds[1];
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);

    // The server writes its port once it listens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string port = readFile(dir_.path() / "port");
        if (!port.empty()) {
            port_ = std::atoi(port.c_str());
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the SMTP test server did not start (" + std::string(DORNVAL_PYTHON3) +
                             " with aiosmtpd and cryptography)");
}

SmtpTestServer::~SmtpTestServer() {
    if (stdinFd_ >= 0) close(stdinFd_);  // the server stops when its input closes
    if (pid_ > 0) waitBounded(pid_, 20);
}

std::vector<ReceivedMail> SmtpTestServer::mails() const {
    std::vector<ReceivedMail> mails;
    for (int n = 1;; ++n) {
        fs::path dir = dir_.path() / ("msg-" + std::to_string(n));
        if (!fs::is_directory(dir)) break;
        ReceivedMail mail;
        mail.from = readFile(dir / "from.txt");
        std::string to = readFile(dir / "to.txt");
        std::istringstream lines(to);
        for (std::string line; std::getline(lines, line);) mail.to.push_back(line);
        mail.subject = readFile(dir / "subject.txt");
        mail.body = readFile(dir / "body.txt");
        mail.tls = readFile(dir / "tls.txt") == "1";
        mail.login = readFile(dir / "auth.txt");
        mail.raw = readFile(dir / "raw.eml");
        for (const auto& entry : fs::directory_iterator(dir / "attachments"))
            mail.attachments[entry.path().filename().string()] = readFile(entry.path());
        mails.push_back(std::move(mail));
    }
    return mails;
}

std::vector<std::string> SmtpTestServer::authAttempts() const {
    std::vector<std::string> out;
    std::istringstream lines(readFile(dir_.path() / "auth-attempts.txt"));
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

}  // namespace dornval::test
