// The synchronisation with the QVX system through the dictionaries server.
#include <stdexcept>

#include "exporter/configuration_session.h"
#include "exporter/exporter.h"
#include "exporter/task_frame.h"
#include "exporter/texts.h"

namespace dornval {

bool qvxSyncTask(Exporter& exporter, ServerInfo& record) {
    // Cleared first so that the flushed log holds only this task's lines.
    exporter.log.clear();
    ConfigurationSession session(exporter);
    ServerRef<plugin::DictionariesServer> server;
    // The steps run inside runTaskSteps, and its bool becomes the task's result.
    bool succeeded = runTaskSteps(exporter, [&] {
        session.open(record, {"Tarmest.dll", "Plessik.dll"});
        server = session.createTaskServer<plugin::DictionariesServer>(TaskServerKind::Dictionaries);
        exporter.log.addLine(serverHeader(record) + " Synchronizacja z QVX: ", true);
        std::string error;
        bool result = false;  // the server's own flag; not used
        check(server->synchronizeQvx(0, error, result));
        // A non-empty error text fails the task even when the Status itself reports success.
        if (!error.empty()) throw std::runtime_error(w1250(error));
        exporter.print("OK", true);
    });

    // The status line is logged and flushed whether or not the steps succeeded.
    exporter.log.addLine("Status: " + yesNoText(succeeded), false);
    exporter.flushLog();
    // Clean-up runs on every outcome: logout, then release of the task server, then close. The
    // server reference may still be empty if creation failed.
    session.logout();
    session.releaseTaskServer(TaskServerKind::Dictionaries, server);
    session.close();
    return succeeded;
}

}  // namespace dornval
