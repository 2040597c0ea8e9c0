/*
 * File, text and process helpers for the exporter tests, plus SmtpTestServer, which runs a Python
 * SMTP script as a child process in its own temporary directory. The constructor waits for the
 * script to write a port file. mails then reads one msg-N directory per received mail, in order,
 * and the destructor closes the child's input so the script ends.
 */
#include "test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/code_page.h"

namespace dornval::test {
namespace {

// "NAME=value" entries.
std::vector<std::string> entries(const std::map<std::string, std::string>& environment) {
    std::vector<std::string> out;
    // std::map iterates in name order, so entries come out sorted by variable name.
    for (const auto& [name, value] : environment) out.push_back(name + "=" + value);
    return out;
}

}  // namespace

std::string readFile(const fs::path& path) {
    // Binary mode keeps CR LF and Windows-1250 bytes exactly as on disk. A missing file gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // Truncation drops any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::string text = readFile(path);
    size_t start = 0;
    // Lines split only at CR LF, and the last line may lack one. "a\r\nb\r\n" gives "a" and "b"
    // with no empty third line, because start reaches the size.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // end + 2 steps over the CR LF. When no CR LF was left, start passes the size and the loop
        // ends.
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
    // The program path becomes argv[0], followed by the arguments.
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test_support::runProgram(argv, entries(environment),
                                    std::chrono::seconds(timeoutSeconds));
}

SmtpTestServer::SmtpTestServer(const std::string& host, const SmtpServerOptions& options)
    : host_(host) {
    std::vector<std::string> argv{
        DORNVAL_PYTHON3, std::string(DORNVAL_TEST_DIR) + "/smtp_server.py",
        "--host",        host,
        "--dir",         dir_.path().string()};
    // A password is passed only together with a user.
    if (!options.user.empty()) {
        argv.insert(argv.end(), {"--user", options.user, "--password", options.password});
    }
    if (options.refuseLogin) argv.push_back("--refuse-login");
    if (options.tls) argv.push_back("--tls");
    if (options.plainAuth) argv.push_back("--plain-auth");

    // The server stops when its input closes.
    server_ = std::make_unique<test_support::ChildProcess>(
        argv, test_support::ChildProcess::Options{.inputPipe = true});

    // The server writes its port once it listens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string port = readFile(dir_.path() / "port");
        // An empty read means the port file is missing or not yet written.
        if (!port.empty()) {
            port_ = std::atoi(port.c_str());
            return;
        }
        // A child that has exited will never write the port, so polling stops and the constructor
        // throws.
        if (!server_->running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the SMTP test server did not start (" + std::string(DORNVAL_PYTHON3) +
                             " with aiosmtpd and cryptography)");
}

SmtpTestServer::~SmtpTestServer() {
    // Closing the child's input tells the script to stop. The wait is bounded at 20 s.
    server_->closeInput();
    server_->waitFor(std::chrono::seconds(20));
}

std::vector<ReceivedMail> SmtpTestServer::mails() const {
    std::vector<ReceivedMail> mails;
    // Mails are numbered from 1 and reading stops at the first missing directory. msg-3 is
    // therefore never read without msg-2.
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
        // tls.txt counts as true only if it holds exactly "1", with no line end.
        mail.tls = readFile(dir / "tls.txt") == "1";
        mail.login = readFile(dir / "auth.txt");
        mail.raw = readFile(dir / "raw.eml");
        // Each mail directory must contain an attachments directory, or directory_iterator throws.
        for (const auto& entry : fs::directory_iterator(dir / "attachments"))
            mail.attachments[entry.path().filename().string()] = readFile(entry.path());
        mails.push_back(std::move(mail));
    }
    return mails;
}

std::vector<std::string> SmtpTestServer::authAttempts() const {
    std::vector<std::string> out;
    // A missing file gives no attempts.
    std::istringstream lines(readFile(dir_.path() / "auth-attempts.txt"));
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

}  // namespace dornval::test
