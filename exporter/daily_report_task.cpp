// The daily report: made by the second report server, written to
// "RaportDzienny.txt" in the working folder and mailed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "exporter/configuration_session.h"
#include "exporter/exporter.h"
#include "exporter/exporter_error.h"
#include "exporter/task_frame.h"
#include "exporter/texts.h"
#include "exporter/value_conversion.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace dornval {
namespace {

// The report file, open from its creation (emptied) to its writing.
class ReportFile {
  public:
    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    // Closes without checking, so leaving the task by an exception does not keep the descriptor
    // open. A close whose failure must be reported goes through closeChecked.
    ~ReportFile() { close(); }

    void create(const std::filesystem::path& path) {
        path_ = path;
        // O_TRUNC empties a report left by an earlier run. The file is created before the task
        // servers, so a path that cannot be written ends the task before any report work.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) fail(errno);
    }
    // Loops until every byte is written, because write may accept fewer bytes than asked. An
    // interrupted call (EINTR) is retried; any other error throws with the path.
    void write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(errno);
            done += static_cast<size_t>(n);
        }
    }
    void closeChecked() {
        // fd_ is cleared before closing, so the destructor and close() never close the same
        // descriptor again, even when this close fails and throws.
        int fd = fd_;
        fd_ = -1;
        if (fd >= 0 && ::close(fd) != 0) fail(errno);
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    [[noreturn]] void fail(int error) {
        throw std::runtime_error("Nie można zapisać pliku "_cp1250 + w1250(path_.string()) + ": " +
                                 std::strerror(error));
    }

    std::filesystem::path path_;
    int fd_ = -1;
};

// The report text in the file's form: Windows-1250 with CR LF line ends.
std::string reportFileText(const std::string& utf8Text) {
    // Converts to Windows-1250 first, then inserts a CR before each LF that lacks one, so existing
    // CR LF pairs stay as they are. Example: "a\nb\r\n" becomes "a\r\nb\r\n".
    std::string text = w1250(utf8Text);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

// Pads the configured option string with 'B' to at least nine characters; a longer string is
// returned unchanged. Example: "AB" gets seven 'B's and becomes "ABBBBBBBB".
std::string dailyReportOptions(const std::string& configured) {
    std::string options = configured;
    if (options.size() < 9) options.append(9 - options.size(), 'B');
    return options;
}

// created and reportSent are set inside the steps and read after runTaskSteps returns. The summary
// lines therefore show how far the task got, even when the steps stopped early.
bool dailyReportTask(Exporter& exporter, ServerInfo& record) {
    exporter.log.clear();
    const std::string header = serverHeader(record);
    exporter.log.addLine(header + " Raport dzienny: ", true);
    ConfigurationSession session(exporter);
    ServerRef<plugin::ReportServer> report;
    ServerRef<plugin::SecondReportServer> secondReport;
    ReportFile file;
    bool created = false;
    bool reportSent = false;
    bool succeeded = runTaskSteps(exporter, [&] {
        // Only the two report libraries are added for the login.
        session.open(record, {"Quillet.dll", "Quillet2.dll"});
        // The working folder text is joined directly to the file name, so it must already end with
        // a path separator.
        std::filesystem::path path(utf8(record.katalogRoboczy + "RaportDzienny.txt"));
        file.create(path);
        std::vector<std::filesystem::path> attachments{path};
        // The report server must be created before the second report server, which looks it up for
        // its context.
        report = session.createTaskServer<plugin::ReportServer>(TaskServerKind::Report);
        secondReport =
            session.createTaskServer<plugin::SecondReportServer>(TaskServerKind::SecondReport);
        // One clock reading serves both the report's date and the date in the mail body.
        const double moment = exporter.clock();
        std::string text, error;
        // The success flag counts only when the call itself succeeded.
        bool success = false;
        check(secondReport->createDailyReport(
            utf8(dailyReportOptions(record.raportDziennyKonfiguracja)), moment, text, error,
            success));
        // created takes the server's flag only after check has accepted the call.
        created = success;
        if (!created)
            throw ExporterError(ExporterError::kConfiguration,
                                "Tworzenia raportu dziennego: " + w1250(error));
        file.write(reportFileText(text));
        // The file is closed with a check before mailing, so a failed write or close ends the task
        // before an incomplete attachment is sent.
        file.closeChecked();

        plugin::Value owner;
        check(session.server()->getParameter("IDENTYFIKATOR_WLASCICIELA", owner));
        // The subject is UTF-8: the owner value as text, and the header converted from
        // Windows-1250.
        std::string subject = "Dornval->Raport dzienny " + valueToText(owner) + " " + utf8(header);
        // The date is formatted with the formats the login took from the installation.
        std::string body = utf8("Raport dzienny za dzień: "_cp1250 +
                                formatShortDate(moment, exporter.formats) + " ");
        reportSent = exporter.sendMail(subject, body, attachments);
        record.mailSent = reportSent;
        exporter.print("OK", true);
    });

    exporter.log.addLine("Stworzono raport:       " + yesNoText(created), false);
    exporter.log.addLine("Raport dzienny wysłany: "_cp1250 + yesNoText(reportSent), false);
    exporter.flushLog();
    // Cleanup runs whether or not the steps succeeded. Both task servers are released first (each
    // call does nothing if its server was never created), then logout and close run, and the
    // report file is closed last if it is still open.
    session.releaseTaskServer(TaskServerKind::Report, report);
    session.releaseTaskServer(TaskServerKind::SecondReport, secondReport);
    session.logout();
    session.close();
    file.close();
    return succeeded;
}

}  // namespace dornval
