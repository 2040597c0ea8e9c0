#include "exporter/task_frame.h"

#include "exporter/configuration.h"
#include "exporter/exporter.h"
#include "exporter/texts.h"

namespace dornval {

bool runTaskSteps(Exporter& exporter, const std::function<void()>& steps) {
    std::string message;
    try {
        steps();
        return true;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message =
            "Nieznany b\xB3\xB9"
            "d";
    }
    exporter.print("BLAD: " + message, true);
    exporter.log.addLine(w1250("BŁĄD: ") + message, true);
    return false;
}

std::string serverHeader(const ServerInfo& server) {
    return "[" + server.serwer + "].[" + server.baza + "]";
}

}  // namespace dornval
