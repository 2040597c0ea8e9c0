// What every task does around its own steps.
#pragma once

#include <functional>
#include <string>

namespace dornval {

class Exporter;
struct ServerInfo;

// Runs the task's steps. An error ends them: "BLAD: " and its message on
// standard output, the time-stamped log line "BŁĄD: " and the message.
// True when the steps ended without error.
bool runTaskSteps(Exporter& exporter, const std::function<void()>& steps);

// "[Serwer].[Baza]", the head of the tasks' progress and log lines.
std::string serverHeader(const ServerInfo& server);

// The daily report's option letters: filled up with "B" to nine; a longer
// value passes whole.
std::string dailyReportOptions(const std::string& configured);

// The four tasks; each returns true when it ended without error.
bool exportTask(Exporter& exporter, ServerInfo& server);
bool salesExchangeTask(Exporter& exporter, ServerInfo& server);
bool dailyReportTask(Exporter& exporter, ServerInfo& server);
bool qvxSyncTask(Exporter& exporter, ServerInfo& server);

}  // namespace dornval
