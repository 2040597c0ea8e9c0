// The export of current and monthly data to the head-office system Marvento.
#include "exporter/configuration_session.h"
#include "exporter/exporter.h"
#include "exporter/exporter_error.h"
#include "exporter/monthly_export.h"
#include "exporter/task_frame.h"
#include "exporter/texts.h"
#include "exporter/value_conversion.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace dornval {
namespace {

// One Export call; a failure reported by the server is logged with its text
// and aborts the task.
void exportDays(Exporter& exporter, plugin::ExportServer& server, double fromDate, double& toDate,
                int32_t dataRange) {
    int32_t errorFlag = 0;
    // toDate is an out value: the server returns the last date it exported, which the caller
    // stores as the new last export.
    check(server.exportData(fromDate, toDate, dataRange, errorFlag));
    if (errorFlag != 0) {
        std::string text;
        check(server.getExportError(text));
        exporter.log.addLine(w1250(text), true);
        throw OperationAborted();
    }
}

// The produced files' paths, one per line (CR LF or LF); blank lines skipped.
void appendFileList(Exporter& exporter, plugin::ExportServer& server) {
    // Splits on LF and drops a trailing CR from each line. It appends to fileList rather than
    // replacing it, so the monthly export's files are added to the current export's. Example:
    // "a\r\n\r\nb" yields a and b.
    std::string files;
    check(server.getFileList(files));
    size_t start = 0;
    while (start < files.size()) {
        size_t end = files.find('\n', start);
        if (end == std::string::npos) end = files.size();
        std::string line = files.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) exporter.fileList.emplace_back(line);
        start = end + 1;
    }
}

// Reads a named period value from the configuration server as an integer.
int32_t periodValue(plugin::ConfigurationServer& config, const char* name) {
    plugin::Value value;
    check(config.getPeriodValue(name, value));
    return valueToInteger(value);
}

}  // namespace

bool exportTask(Exporter& exporter, ServerInfo& record) {
    exporter.log.clear();
    ConfigurationSession session(exporter);
    ServerRef<plugin::ExportServer> server;
    bool succeeded = runTaskSteps(exporter, [&] {
        session.open(record, {"Vostrel.dll"});
        // The working year and month are read before the export server is created; they drive the
        // monthly step below.
        int32_t workingYear = periodValue(*session.server(), "ROK");
        int32_t workingMonth = periodValue(*session.server(), "MIESIAC");
        server = session.createTaskServer<plugin::ExportServer>(TaskServerKind::Export);
        check(server->setWorkingDirectory(utf8(record.katalogRoboczy)));
        check(server->setEndDateCorrection(record.korektaDatyKoncowej));

        const std::string header = serverHeader(record);
        exporter.log.addLine(header + " Eksport do Marvento: dane bieżące"_cp1250, true);
        exporter.print(header + " Eksport do Marvento: dane biezace... ", false);
        // The flag is set before the call, so the summary reports an export attempt even if
        // exportDays aborts.
        record.exported = true;
        double toDate = 0;
        // The current export starts the day after the last exported date. Example: a last export
        // of 45000 gives a start of 45001, and the end date the server returns becomes the new
        // last export.
        exportDays(exporter, *server, record.ostatniEksport + 1, toDate, record.zakresDanych);
        exporter.print("OK", true);
        record.ostatniEksport = toDate;
        // The list is emptied only here, so it holds this task's files: the current export's, plus
        // the monthly export's when that runs.
        exporter.fileList.clear();
        appendFileList(exporter, *server);

        // An empty closed month is only set to the working month, and no monthly export runs.
        // Otherwise closedMonthToExport decides whether a month is due and gives its first and
        // last day.
        if (record.zamknietyMiesiac.empty()) {
            record.zamknietyMiesiac = formatWorkingMonth(workingYear, workingMonth);
        } else if (auto month =
                       closedMonthToExport(record.zamknietyMiesiac, workingYear, workingMonth)) {
            exporter.log.addLine(header + " Eksport do Marvento: dane miesięczne"_cp1250, true);
            exporter.print(header + " Eksport do Marvento: dane miesieczne... ", false);
            record.exported = true;
            double lastDay = month->lastDay;
            exportDays(exporter, *server, month->firstDay, lastDay, record.zakresDanych);
            exporter.print("OK", true);
            // The closed month moves to the working month only after the monthly export succeeded.
            record.zamknietyMiesiac = formatWorkingMonth(workingYear, workingMonth);
            appendFileList(exporter, *server);
        }

        // The updated last export date and closed month are saved before the mail step, so they
        // are kept even if that step fails.
        saveServerState(exporter.iniPath, record);

        // Mail goes out only when the exports produced files. The body lists each file on its own
        // line, ending in CR LF.
        record.hadFiles = !exporter.fileList.empty();
        if (record.hadFiles) {
            plugin::Value owner;
            check(session.server()->getParameter("IDENTYFIKATOR_WLASCICIELA", owner));
            std::string subject =
                "Dornval->Marvento " + valueToText(owner) + " " + utf8(serverHeader(record));
            std::string body;
            for (const auto& file : exporter.fileList) body += file.string() + "\r\n";
            record.mailSent = exporter.sendMail(subject, body, exporter.fileList);
        }
    });

    exporter.log.addLine("Eksportowano: " + yesNoText(record.exported), false);
    exporter.log.addLine("Były pliki:   "_cp1250 + yesNoText(record.hadFiles), false);
    exporter.log.addLine("Wysłano:      "_cp1250 + yesNoText(record.mailSent), false);
    exporter.flushLog();
    // Logout comes before the export server is released, and the configuration server is closed
    // last. Each of these steps does nothing when its object was never created.
    session.logout();
    session.releaseTaskServer(TaskServerKind::Export, server);
    session.close();
    return succeeded;
}

}  // namespace dornval
