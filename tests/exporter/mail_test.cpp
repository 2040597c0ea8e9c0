// SendMail against a real SMTP server on loopback.
#include "exporter/mail.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "test_support.h"

namespace dornval::test {
namespace {

// Each test sends the same message: two recipients, a subject and body with Polish letters, and
// two attachments, one text file with CRLF and one binary. The timeouts are generous, so only the
// silent-server test runs into them.
class ExporterMail : public ::testing::Test {
  protected:
    void SetUp() override {
        options_.connectTimeoutSeconds = 10;
        options_.responseTimeoutSeconds = 20;
        options_.totalTimeoutSeconds = 60;
        writeFile(dir_ / "a.txt", "pierwszy\r\n");
        // The length 6 is needed because the literal holds a NUL byte, where a plain C-string
        // constructor would stop.
        writeFile(dir_ / "b.bin", std::string("\x00\x01\xFF\r\n\x1A", 6));
        message_.sender = "sklep@example.pl";
        // The spaces around the commas are dropped, so the server sees exactly two addresses.
        message_.recipients = " centrala@example.pl , kopia@example.pl ";
        message_.subject = "Dornval->Marvento ŁÓDŹ [srv].[db]";
        message_.body = "linia 1\r\nlinia 2 zażółć\r\n";
        message_.attachments = {dir_ / "a.txt", dir_ / "b.bin"};
    }
    MailServer server(const SmtpTestServer& smtp, bool authenticate = false) const {
        // Credentials are filled in even when authentication is off, so tests without it show that
        // they are never used.
        return {smtp.address(), authenticate, "jan", "Haslo#Poczty"};
    }

    TempDir dir_;
    SmtpOptions options_;
    MailMessage message_;
};

TEST_F(ExporterMail, DeliversSubjectBodyAndOneAttachmentPerFileToEveryRecipient) {
    SmtpTestServer smtp("127.0.7.1", {});
    MailResult result = sendMail(server(smtp), message_, options_);
    ASSERT_TRUE(result.sent) << result.error;
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& m = mails[0];
    EXPECT_EQ(m.from, "sklep@example.pl");
    EXPECT_EQ(m.to, (std::vector<std::string>{"centrala@example.pl", "kopia@example.pl"}));
    EXPECT_EQ(m.subject, message_.subject);
    EXPECT_EQ(m.body, "linia 1\nlinia 2 zażółć\n");
    EXPECT_EQ(m.attachments,
              (std::map<std::string, std::string>{
                  {"a.txt", "pierwszy\r\n"}, {"b.bin", std::string("\x00\x01\xFF\r\n\x1A", 6)}}));
    // No TLS was offered and none was required, so the session stays plain and no login happens.
    EXPECT_FALSE(m.tls);
    EXPECT_EQ(m.login, "");
}

TEST_F(ExporterMail, LogsInWithLoginAfterStartTls) {
    SmtpTestServer smtp("127.0.7.2", {.user = "jan", .password = "Haslo#Poczty", .tls = true});
    // Without this CA the server's certificate is not trusted, as
    // UsesStartTlsWhenOfferedAndChecksTheCertificate shows.
    options_.caFile = smtp.caFile();
    MailResult result = sendMail(server(smtp, true), message_, options_);
    ASSERT_TRUE(result.sent) << result.error;
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].login, "jan");
    // There is exactly one attempt, made after STARTTLS.
    EXPECT_EQ(smtp.authAttempts(), std::vector<std::string>{"jan ok tls=1"});
}

TEST_F(ExporterMail, RefusedLoginSendsNothing) {
    SmtpTestServer smtp("127.0.7.3", {.tls = true, .plainAuth = false});
    options_.caFile = smtp.caFile();
    MailResult result = sendMail(server(smtp, true), message_, options_);
    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(smtp.mails().empty());
    EXPECT_EQ(smtp.authAttempts(), std::vector<std::string>{"jan refused tls=1"});
    // The error text must not carry the password.
    EXPECT_EQ(result.error.find("Haslo#Poczty"), std::string::npos);
}

TEST_F(ExporterMail, RefusingServerWithCredentialsItDoesNotAccept) {
    SmtpTestServer smtp(
        "127.0.7.4", {.user = "jan", .password = "Haslo#Poczty", .refuseLogin = true, .tls = true});
    options_.caFile = smtp.caFile();
    EXPECT_FALSE(sendMail(server(smtp, true), message_, options_).sent);
    EXPECT_TRUE(smtp.mails().empty());
}

// The server offers login but not STARTTLS. By default the client will not send the password in
// clear, so it sends no mail at all.
TEST_F(ExporterMail, PasswordIsNotSentToAServerWithoutStartTls) {
    SmtpTestServer smtp("127.0.7.5",
                        {.user = "jan", .password = "Haslo#Poczty", .plainAuth = true});
    EXPECT_FALSE(sendMail(server(smtp, true), message_, options_).sent);
    EXPECT_TRUE(smtp.authAttempts().empty());
    EXPECT_TRUE(smtp.mails().empty());

    // Only when the user allows it explicitly.
    options_.allowPlainLogin = true;
    MailResult result = sendMail(server(smtp, true), message_, options_);
    ASSERT_TRUE(result.sent) << result.error;
    EXPECT_EQ(smtp.authAttempts(), std::vector<std::string>{"jan ok tls=0"});
}

TEST_F(ExporterMail, UsesStartTlsWhenOfferedAndChecksTheCertificate) {
    // Without caFile the server's certificate cannot be verified, and the send fails before any
    // mail goes out. The same server accepts the mail once the CA is given.
    SmtpTestServer smtp("127.0.7.6", {.tls = true});
    // An unknown certificate: nothing goes out.
    EXPECT_FALSE(sendMail(server(smtp), message_, options_).sent);
    EXPECT_TRUE(smtp.mails().empty());

    options_.caFile = smtp.caFile();
    MailResult result = sendMail(server(smtp), message_, options_);
    ASSERT_TRUE(result.sent) << result.error;
    ASSERT_EQ(smtp.mails().size(), 1u);
    EXPECT_TRUE(smtp.mails()[0].tls);
}

TEST_F(ExporterMail, SilentServerTimesOut) {
    // Accepts connections (the kernel's backlog) and never says a word.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.7.7", &address.sin_addr);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t length = sizeof address;
    // The address was bound with port 0, so the kernel picked a free port, and getsockname reads
    // it back for the server string.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The 2-second response timeout ends the wait long before the 10-second total does.
    options_.responseTimeoutSeconds = 2;
    options_.totalTimeoutSeconds = 10;
    MailServer silent{"127.0.7.7:" + std::to_string(ntohs(address.sin_port)), false, "", ""};
    MailResult result = sendMail(silent, message_, options_);
    EXPECT_FALSE(result.sent);
    close(fd);
}

// A missing attachment and a recipient list of only a comma and spaces each stop the send. The
// empty mailbox afterwards covers both cases.
TEST_F(ExporterMail, MissingAttachmentOrNoRecipientSendsNothing) {
    SmtpTestServer smtp("127.0.7.8", {});
    MailMessage missing = message_;
    missing.attachments.push_back(dir_ / "brak.txt");
    EXPECT_FALSE(sendMail(server(smtp), missing, options_).sent);
    MailMessage nobody = message_;
    nobody.recipients = " , ";
    EXPECT_FALSE(sendMail(server(smtp), nobody, options_).sent);
    EXPECT_TRUE(smtp.mails().empty());
}

}  // namespace
}  // namespace dornval::test
