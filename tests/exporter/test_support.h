// Helpers of the exporter's tests: temporary folders, files, child processes
// with bounded waits, and the loopback SMTP server (smtp_server.py).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace dornval::test {

namespace fs = std::filesystem;

using test_support::TempDir;

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, const std::string& bytes);
// Lines of a CR LF (or LF) file, without their line ends.
std::vector<std::string> readLines(const fs::path& path);
// Windows-1250 bytes from a UTF-8 literal, for expected file contents.
std::string cp(const std::string& utf8);
// Lines joined with CR LF after each, as the suite writes files.
std::string crlf(const std::vector<std::string>& lines);

using test_support::ProcessResult;

// Runs a program with extra environment variables; killed after `timeoutSeconds`.
ProcessResult runProcess(const fs::path& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment,
                         int timeoutSeconds = 120);

struct SmtpServerOptions {
    std::string user{};  // accepted login (empty: no login accepted)
    std::string password{};
    bool refuseLogin = false;
    bool tls = false;        // offer STARTTLS with a fresh certificate
    bool plainAuth = false;  // offer AUTH without TLS
};

// A received mail as smtp_server.py stored it.
struct ReceivedMail {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool tls = false;
    std::string login;
    std::map<std::string, std::string> attachments;  // file name -> content
    std::string raw;
};

class SmtpTestServer {
  public:
    SmtpTestServer(const std::string& host, const SmtpServerOptions& options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    // "host:port", as SerwerPocztowy takes it.
    std::string address() const { return host_ + ":" + std::to_string(port_); }
    // The certificate to trust (with tls).
    fs::path caFile() const { return dir_.path() / "ca.pem"; }
    // The mails received so far (those complete on disk).
    std::vector<ReceivedMail> mails() const;
    // AUTH attempts: "<login> ok|refused tls=0|1".
    std::vector<std::string> authAttempts() const;

  private:
    std::string host_;
    TempDir dir_;
    std::unique_ptr<test_support::ChildProcess> server_;
    int port_ = 0;
};

}  // namespace dornval::test
