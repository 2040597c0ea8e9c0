/*
 * Wraps each task's steps so that any exception ends up on the console and in the log and becomes
 * a false result: a std::exception with its what() text, anything else with a fixed message.
 */
#include "exporter/task_frame.h"

#include "exporter/configuration.h"
#include "exporter/exporter.h"
#include "exporter/texts.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace dornval {

bool runTaskSteps(Exporter& exporter, const std::function<void()>& steps) {
    std::string message;
    try {
        steps();
        return true;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Nieznany błąd"_cp1250;
    }
    exporter.print("BLAD: " + message, true);
    exporter.log.addLine("BŁĄD: "_cp1250 + message, true);
    return false;
}

std::string serverHeader(const ServerInfo& server) {
    return "[" + server.serwer + "].[" + server.baza + "]";
}

}  // namespace dornval
