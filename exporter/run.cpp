/*
 * Runs one exporter pass: it parses the task switches, reads serwery.ini, warns about its
 * permissions, then goes through the server records in file order. For each record it runs the
 * export, sales exchange, daily report and QVX sync tasks in that order.
 */
#include <sys/stat.h>

#include "exporter/exporter.h"
#include "exporter/task_frame.h"
#include "exporter/texts.h"

namespace dornval {
namespace {

// The file holds passwords; say so when others may read it.
void warnIfReadableByOthers(const Exporter& exporter) {
    struct stat info {};
    // The group-read or other-read bit is enough to warn, for example mode 0640 or 0604.
    if (::stat(exporter.iniPath.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)))
        exporter.err << "dornval: ostrzeżenie: plik " << exporter.iniPath.string()
                     << " z hasłami mogą czytać inni użytkownicy (chmod 600)" << std::endl;
}

}  // namespace

void Exporter::run(const std::vector<std::string>& arguments) {
    try {
        switches = parseSwitches(arguments);
        Configuration configuration = readConfiguration(iniPath);
        mail = std::move(configuration.mail);
        servers = std::move(configuration.servers);
        warnIfReadableByOthers(*this);
        for (ServerInfo& server : servers) {
            // A task runs only when both its switch and the record's flag are set. A failed task
            // marks the run as failed, but the remaining tasks and servers still run.
            auto task = [&](bool wanted, bool (*run)(Exporter&, ServerInfo&)) {
                if (wanted && !run(*this, server)) failed = true;
            };
            task(switches.doExport && server.eksportDoMarvento != 0, exportTask);
            task(switches.doSalesExchange && server.wymianaDanychSpr != 0, salesExchangeTask);
            task(switches.doDailyReport && server.raportDzienny != 0, dailyReportTask);
            task(switches.doQvxSync && server.synchronizacjaQvx != 0, qvxSyncTask);
        }
    } catch (const std::exception& e) {
        failed = true;
        // A failure while logging is swallowed, so no standard exception leaves run.
        try {
            log.addLine(e.what(), true);
            flushLog();
        } catch (...) {
        }
    }
}

}  // namespace dornval
