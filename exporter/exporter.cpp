/*
 * Builds the exporter's shared state from the program context and provides the tasks' common
 * services: printing progress, sending mail with the configured settings, moving the log buffer
 * into the log file and reporting escaped errors. Texts and mail settings are held in Windows-1250
 * and converted to UTF-8 only where they leave the program.
 */
#include "exporter/exporter.h"

#include "exporter/texts.h"
#include "platform/date_time.h"

namespace dornval {

// Member order matters: log is built from clock, so clock must be declared and set first. Without
// a context clock, the platform's current time is used.
Exporter::Exporter(const ProgramContext& context)
    : iniPath(context.programDirectory / "serwery.ini"),
      logPath(context.programDirectory / "Eksport_Marvento_Auto.log"),
      out(*context.out),
      err(*context.err),
      smtp(context.smtp),
      clock(context.clock ? context.clock : platform::now),
      log(clock),
      libraries(context.pluginDirectory) {
    application.title = "Dornval";
}

void Exporter::print(const std::string& text, bool endLine) {
    out << utf8(text);
    if (endLine) out << '\n';
    out.flush();
}

bool Exporter::sendMail(const std::string& subject, const std::string& body,
                        const std::vector<std::filesystem::path>& attachments) {
    MailServer server;
    server.address = utf8(mail.server);
    server.authenticate = mail.authentication != 0;
    server.user = utf8(mail.user);
    server.password = utf8(mail.password);
    MailMessage message;
    message.sender = utf8(mail.sender);
    message.recipients = utf8(mail.recipients);
    message.subject = subject;
    message.body = body;
    message.attachments = attachments;
    MailResult result = dornval::sendMail(server, message, smtp);
    // A failed mail is reported on standard error and returned as false; it does not throw.
    if (!result.sent) err << "dornval: poczta nie została wysłana: " << result.error << std::endl;
    return result.sent;
}

void Exporter::flushLog() {
    // Appends rather than truncating. The buffer is emptied only after the write succeeded, so a
    // write error throws and leaves the lines in the buffer.
    appendLinesToFile(log.lines(), logPath, true);
    log.clear();
}

void Exporter::handleUnhandled(const std::string& message) {
    const plugin::EventHandler& handler = application.unhandledException;
    if (handler.code != nullptr)
        handler.code(handler.data, utf8(message).c_str());
    else
        err << "dornval: " << utf8(message) << std::endl;
}

}  // namespace dornval
