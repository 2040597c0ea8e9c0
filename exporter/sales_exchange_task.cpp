// The sales-data exchange through the warehouse server.
#include "exporter/configuration_session.h"
#include "exporter/exporter.h"
#include "exporter/task_frame.h"
#include "exporter/texts.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace dornval {

bool salesExchangeTask(Exporter& exporter, ServerInfo& record) {
    // Cleared so the flushed log holds only this exchange.
    exporter.log.clear();
    ConfigurationSession session(exporter);
    ServerRef<plugin::WarehouseServer> server;
    // A failed exchange is a failed Status, which check turns into an exception; the steps then
    // stop before "OK" is printed.
    bool succeeded = runTaskSteps(exporter, [&] {
        session.open(record, {"Brondel.dll"});
        server = session.createTaskServer<plugin::WarehouseServer>(TaskServerKind::Warehouse);
        exporter.log.addLine(serverHeader(record) + " Wymiana danych sprzedażowych: "_cp1250, true);
        check(server->exchangeSalesData());
        exporter.print("OK", true);
    });

    // Logged and flushed on both outcomes, before the session is torn down.
    exporter.log.addLine("Wymieniono dane: " + yesNoText(succeeded), false);
    exporter.flushLog();
    // Teardown happens on every outcome, in the order logout, release of the task server, then
    // close.
    session.logout();
    session.releaseTaskServer(TaskServerKind::Warehouse, server);
    session.close();
    return succeeded;
}

}  // namespace dornval
