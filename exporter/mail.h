// Mail over SMTP (libcurl): subject, body, one attachment per file, several
// recipients, LOGIN authentication, STARTTLS, bounded waits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dornval {

// Settings that serwery.ini does not hold; the program takes them from its
// environment (see exporter/README.md).
struct SmtpOptions {
    long connectTimeoutSeconds = 30;   // connection to the server
    long responseTimeoutSeconds = 60;  // each answer of the server, and a stalled upload
    long totalTimeoutSeconds = 1800;   // the whole mail, however large
    // Trusted certificates (PEM) for the server's STARTTLS certificate; empty:
    // the system's. The certificate and its host name are always checked.
    std::string caFile;
    // Allows LOGIN without TLS on a server that offers no STARTTLS. Off: with
    // authentication on, a server without STARTTLS never sees the password.
    bool allowPlainLogin = false;
};

struct MailServer {
    std::string address;  // "host", "host:port" or "[v6]:port"; port 25 by default
    bool authenticate = false;
    std::string user;
    std::string password;
};

// Texts in UTF-8.
struct MailMessage {
    std::string sender;
    std::string recipients;  // separated by commas; blanks around each are ignored
    std::string subject;
    std::string body;
    std::vector<std::filesystem::path> attachments;
};

struct MailResult {
    bool sent = false;
    std::string error;  // why not (never holds the password)
};

// Connects, upgrades to TLS whenever the server offers STARTTLS (always
// required when authenticating, unless allowPlainLogin), logs in when asked,
// sends. Never throws.
MailResult sendMail(const MailServer& server, const MailMessage& message,
                    const SmtpOptions& options);

// "host", "host:port", "[v6]" or "[v6]:port"; false for an empty host or a
// port outside 1..65535.
bool parseMailServerAddress(const std::string& address, std::string& host, int& port);

// The recipients' addresses for the envelope: split at commas, trimmed, the
// part in angle brackets where there is one; empty entries dropped.
std::vector<std::string> recipientAddresses(const std::string& recipients);

// A header text as RFC 2047 encoded words when it is not plain ASCII.
std::string encodeHeaderText(const std::string& utf8);

}  // namespace dornval
