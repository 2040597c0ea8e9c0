// The exporter's main object: the paths, the configuration and switches of
// the run, the log buffer, the file list, the process's formats, the server
// libraries and the objects handed to the configuration server.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "exporter/configuration.h"
#include "exporter/format_settings.h"
#include "exporter/log_buffer.h"
#include "exporter/mail.h"
#include "exporter/server_libraries.h"
#include "exporter/server_plugin.h"
#include "exporter/switches.h"

namespace dornval {

// Where the program works and what it talks to.
struct ProgramContext {
    std::filesystem::path programDirectory;  // serwery.ini and the log live here
    bool directoryChosen = false;            // by --dir or DORNVAL_DIR
    std::filesystem::path pluginDirectory;   // the server libraries
    std::ostream* out = nullptr;             // progress lines (UTF-8)
    std::ostream* err = nullptr;             // diagnostics (UTF-8)
    SmtpOptions smtp;
    // The local date and time; tests may fix it.
    std::function<double()> clock;
};

class Exporter {
  public:
    explicit Exporter(const ProgramContext& context);
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    // The whole run over all servers (Run).
    void run(const std::vector<std::string>& arguments);

    // Writes a Windows-1250 text to standard output as UTF-8, with or without
    // ending the line; flushed at once.
    void print(const std::string& text, bool endLine);
    // The mail settings' SendMail: true when the mail went out.
    bool sendMail(const std::string& subject, const std::string& body,
                  const std::vector<std::filesystem::path>& attachments);
    // Appends the log buffer to the log file and empties the buffer.
    void flushLog();
    // An error that escaped the run goes to the installed handler, else to
    // standard error.
    void handleUnhandled(const std::string& message);

    const std::filesystem::path iniPath;
    const std::filesystem::path logPath;
    std::ostream& out;
    std::ostream& err;
    SmtpOptions smtp;
    std::function<double()> clock;

    TaskSwitches switches;
    bool failed = false;  // a task failed, or the run ended on an error
    MailSettings mail;
    std::vector<ServerInfo> servers;
    LogBuffer log;
    std::vector<std::filesystem::path> fileList;  // files of the export task
    FormatSettings formats;
    ServerLibraries libraries;
    plugin::Application application;
    plugin::DatabaseConnection connection;
};

}  // namespace dornval
