/*
 * Sends one mail over SMTP with libcurl. It parses the server address into host and port, extracts
 * the bare recipient addresses, builds the headers and a MIME body of a UTF-8 text part plus
 * base64 file attachments, then performs the transfer. Any failure, including a thrown exception,
 * comes back as a MailResult with sent false and an error text instead of an exception. The
 * handle, the recipient and header lists and the MIME tree are owned by unique_ptrs with
 * CurlDeleter, so an early return frees them. TLS is tried when offered, and required for a login
 * unless plain login is allowed.
 */
#include "exporter/mail.h"

#include <curl/curl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/text_trim.h"

namespace dornval {
namespace {

std::string trim(std::string_view text) {
    return std::string(platform::trimmed(text));
}

// Base64 with padding: each three bytes give four digits. One leftover byte gives two digits and
// "==", and two leftover bytes give three digits and "=". Example: "Ma" gives "TWE=".
std::string base64(std::string_view bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i + 1 == bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// CR LF line ends for the message body.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// No line breaks in a header value.
std::string oneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// tm_gmtoff is in seconds; it is turned into minutes, then printed as hours and minutes. Example:
// 7200 seconds gives +0200. Day and month names are fixed English texts, independent of the
// locale.
std::string rfc5322Date() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  days[local.tm_wday], local.tm_mday, months[local.tm_mon], local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60, offset % 60);
    return buffer;
}

// The current second, the process id and a counter make each id distinct within this process and
// between processes.
std::string messageId() {
    static std::atomic<unsigned> counter{0};
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "<%lld.%d.%u@dornval.invalid>",
                  static_cast<long long>(std::time(nullptr)), static_cast<int>(getpid()),
                  counter++);
    return buffer;
}

// One deleter with an overload per libcurl type, so each unique_ptr calls the matching free
// function.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

MailResult failed(std::string error) {
    return {false, std::move(error)};
}

}  // namespace

// Accepts host, host:port, [host] and [host]:port. A text with two or more colons and no brackets
// is taken whole as an IPv6 host with port 25. Examples: "mail:587" gives mail and 587, and
// "[::1]:26" gives ::1 and 26.
bool parseMailServerAddress(const std::string& address, std::string& host, int& port) {
    std::string text = trim(address);
    std::string portText;
    port = 25;
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
        }
    } else {
        size_t colon = text.find(':');
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
        } else {
            host = text;  // a bare IPv6 address has several colons
        }
    }
    // An empty host, as in ":25", "[]" or an empty address, fails here, before text.front() is
    // used below.
    if (host.empty()) return false;
    // Bracketed hosts skip the character check.
    if (text.front() != '[' && host.find_first_of("/?#@ ") != std::string::npos) return false;
    // A trailing colon with no digits reaches from_chars with an empty text and fails. Any port
    // must be a whole number from 1 to 65535.
    if (!portText.empty() || (text.back() == ':')) {
        int value = 0;
        auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (ec != std::errc() || ptr != portText.data() + portText.size() || value < 1 ||
            value > 65535)
            return false;
        port = value;
    }
    return true;
}

// Splits on commas and trims each entry. When an entry has a pair of angle brackets, only the text
// between the first '<' and the last '>' is kept. Empty entries are dropped. Example: "N <a>, b,"
// gives a and b.
std::vector<std::string> recipientAddresses(const std::string& recipients) {
    std::vector<std::string> out;
    size_t start = 0;
    // <= makes sure the entry after the last comma is read. An empty string yields one empty
    // entry, which is dropped.
    while (start <= recipients.size()) {
        size_t comma = recipients.find(',', start);
        if (comma == std::string::npos) comma = recipients.size();
        std::string entry = trim(recipients.substr(start, comma - start));
        size_t open = entry.find('<');
        size_t close = entry.rfind('>');
        if (open != std::string::npos && close != std::string::npos && close > open)
            entry = trim(entry.substr(open + 1, close - open - 1));
        if (!entry.empty()) out.push_back(entry);
        start = comma + 1;
    }
    return out;
}

std::string encodeHeaderText(const std::string& utf8) {
    bool plain = true;
    for (unsigned char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
    // Printable ASCII is returned as it stands. Anything else becomes encoded words joined by CR
    // LF and a space.
    if (plain) return utf8;
    // Encoded words of at most 45 bytes of text each (60 characters of
    // base64), never splitting a character.
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t end = i;
        // Advances one UTF-8 character at a time (a lead byte plus its 10xxxxxx continuation
        // bytes). It stops before a character that would take the chunk over 45 bytes, but a chunk
        // always takes at least one character.
        while (end < utf8.size()) {
            size_t next = end + 1;
            while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
                ++next;
            if (next - i > 45 && end > i) break;
            end = next;
        }
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(std::string_view(utf8).substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

MailResult sendMail(const MailServer& server, const MailMessage& message,
                    const SmtpOptions& options) {
    try {
        std::string host;
        int port = 25;
        if (!parseMailServerAddress(server.address, host, port))
            return failed("invalid mail server address");
        std::vector<std::string> recipients = recipientAddresses(message.recipients);
        // A list with no usable recipient fails before any connection is made.
        if (recipients.empty()) return failed("no recipient");

        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (!curl) return failed("curl_easy_init failed");
        CURL* c = curl.get();
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // After parsing, a colon in the host can only come from an IPv6 address, which the URL
        // needs in brackets.
        bool ipv6 = host.find(':') != std::string::npos;
        std::string url = "smtp://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);

        // When filled, the error buffer's detailed message is used instead of the generic text for
        // the code.
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // Only SMTP is allowed as the protocol.
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, options.responseTimeoutSeconds);
        // A transfer slower than one byte per second for responseTimeoutSeconds is aborted, which
        // ends a stalled transfer.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.responseTimeoutSeconds);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
        // STARTTLS whenever the server offers it; the password never goes out
        // unencrypted unless explicitly allowed.
        bool requireTls = server.authenticate && !options.allowPlainLogin;
        curl_easy_setopt(c, CURLOPT_USE_SSL,
                         static_cast<long>(requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        // The certificate and the host name are verified; a set caFile replaces the default CA
        // bundle.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
        if (server.authenticate) {
            curl_easy_setopt(c, CURLOPT_USERNAME, server.user.c_str());
            curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
            // Login is limited to the AUTH LOGIN mechanism.
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        }

        std::string from = trim(message.sender);
        // The envelope sender is the bare address from the configured sender. Example: "N <a>"
        // gives <a>; without an address, the trimmed text is used as it stands.
        std::vector<std::string> senderAddress = recipientAddresses(from);
        std::string envelopeFrom = "<" + (senderAddress.empty() ? from : senderAddress[0]) + ">";
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, envelopeFrom.c_str());
        std::unique_ptr<curl_slist, CurlDeleter> rcpt;
        for (const std::string& r : recipients) {
            // For a non-empty list, curl_slist_append returns the same head. The pointer is
            // therefore released before reset, because reset alone would free the list that next
            // still points to. On null, the old list stays owned and is freed on return.
            curl_slist* next = curl_slist_append(rcpt.get(), ("<" + r + ">").c_str());
            if (next == nullptr) return failed("out of memory");
            rcpt.release();
            rcpt.reset(next);
        }
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

        std::string to;
        // The To header lists the bare addresses, separated by commas.
        for (const std::string& r : recipients) to += (to.empty() ? "" : ", ") + r;
        // Every header value is kept on one line, and only the subject is encoded for non-ASCII
        // text.
        std::vector<std::string> headerTexts = {
            "Date: " + rfc5322Date(),
            "From: " + oneLine(from),
            "To: " + to,
            "Subject: " + encodeHeaderText(oneLine(message.subject)),
            "Message-ID: " + messageId(),
            "X-Priority: 3",
        };
        std::unique_ptr<curl_slist, CurlDeleter> headers;
        for (const std::string& h : headerTexts) {
            curl_slist* next = curl_slist_append(headers.get(), h.c_str());
            if (next == nullptr) return failed("out of memory");
            headers.release();
            headers.reset(next);
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

        std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
        curl_mimepart* text = curl_mime_addpart(mime.get());
        std::string body = withCrLf(message.body);
        // The body gets CR LF line ends and is sent as quoted-printable UTF-8.
        curl_mime_data(text, body.c_str(), body.size());
        curl_mime_type(text, "text/plain; charset=UTF-8");
        curl_mime_encoder(text, "quoted-printable");
        for (const std::filesystem::path& file : message.attachments) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            // A part that cannot be set to its file ends the send before any connection is made.
            if (curl_mime_filedata(part, file.c_str()) != CURLE_OK)
                return failed("cannot attach " + file.string());
            curl_mime_type(part, "application/octet-stream");
            curl_mime_encoder(part, "base64");
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

        CURLcode code = curl_easy_perform(c);
        if (code != CURLE_OK)
            return failed(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code));
        return {true, ""};
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

}  // namespace dornval
