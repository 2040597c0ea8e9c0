// The plugin interface of the host suite's servers, as the exporter `dornval`
// uses them.
//
// The host suite's business servers (configuration, export, warehouse, report,
// second report, dictionaries) are outside this suite. Each is a shared library
// in the plugin directory, named as on Windows with ".so" for ".dll"
// ("Selvane.dll" -> "Selvane.so"), exporting one C entry point:
//
//     DORNVAL_SERVER_ENTRY dornval::plugin::Server*
//     dornvalCreateServer(const dornval::plugin::ClassId* classId, int32_t interfaceVersion);
//
// It creates one object of the class named by `classId` and returns it as the
// matching interface below (a ConfigurationServer for kConfigurationServer and
// so on), or nullptr when the library does not provide that class or that
// interface version ("class not registered"). The exporter calls `release()`
// when it drops the object; the library stays loaded until the run ends.
//
// Rules for whoever writes a server:
// - Every operation returns a Status: Status::success(), or Status::failure()
//   with the server's error text, which the exporter reports as the error.
//   No exception may leave an operation.
// - Texts are UTF-8. Booleans are bool. Dates are date-time values: days since
//   30 December 1899, the fraction being the time of day.
// - The operations stand in each interface in the order of the host suite's
//   interfaces; new operations go at the end, with a new interface version.
// - Everything runs on the exporter's one thread.
// - The exporter, its tests and the servers must be built with the same C++
//   compiler and standard library (std::string and std::variant cross here).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace dornval::plugin {

constexpr int32_t kInterfaceVersion = 1;
constexpr const char* kEntryPointName = "dornvalCreateServer";

// A class identifier: 16 bytes, compared whole.
struct ClassId {
    uint8_t bytes[16];
    friend bool operator==(const ClassId&, const ClassId&) = default;
};

// The servers' class identifiers.
constexpr ClassId kConfigurationServer{{0x5e, 0x1a, 0x0e, 0x01, 0x8c, 0x3d, 0x4f, 0x21, 0x9a, 0x10,
                                        0x53, 0x65, 0x6c, 0x76, 0x61, 0x6e}};
constexpr ClassId kExportServer{{0x5e, 0x1a, 0x0e, 0x02, 0x8c, 0x3d, 0x4f, 0x21, 0x9a, 0x10, 0x56,
                                 0x6f, 0x73, 0x74, 0x72, 0x65}};
constexpr ClassId kWarehouseServer{{0x5e, 0x1a, 0x0e, 0x03, 0x8c, 0x3d, 0x4f, 0x21, 0x9a, 0x10,
                                    0x42, 0x72, 0x6f, 0x6e, 0x64, 0x65}};
constexpr ClassId kReportServer{{0x5e, 0x1a, 0x0e, 0x04, 0x8c, 0x3d, 0x4f, 0x21, 0x9a, 0x10, 0x51,
                                 0x75, 0x69, 0x6c, 0x6c, 0x65}};
constexpr ClassId kSecondReportServer{{0x5e, 0x1a, 0x0e, 0x05, 0x8c, 0x3d, 0x4f, 0x21, 0x9a, 0x10,
                                       0x51, 0x75, 0x69, 0x6c, 0x6c, 0x32}};
constexpr ClassId kDictionariesServer{{0x5e, 0x1a, 0x0e, 0x06, 0x8c, 0x3d, 0x4f, 0x21, 0x9a, 0x10,
                                       0x54, 0x61, 0x72, 0x6d, 0x65, 0x73}};

// The outcome of an operation.
struct Status {
    bool ok = true;
    std::string error;  // the server's error text when !ok

    static Status success() { return {}; }
    static Status failure(std::string text) { return {false, std::move(text)}; }
};

// A value of the configuration server's parameters: nothing, a whole number,
// a number or a text. The exporter converts it to what it needs (an integer
// from a decimal text, a text from a number) and fails when it cannot.
using Value = std::variant<std::monostate, int64_t, double, std::string>;

// The exporter's database connection. The exporter creates it with the login
// prompt off and never configures or reads it: the configuration server
// connects it at Login (keeping its own state in `handle`) and disconnects it
// at Logout or Finish at the latest.
struct DatabaseConnection {
    bool loginPrompt = false;
    void* handle = nullptr;
};

// An event handler: code and its data pointer.
struct EventHandler {
    void (*code)(void* data, const char* messageUtf8) = nullptr;
    void* data = nullptr;
};

// The configuration server's event handlers; the first is the handler for
// unhandled exceptions, which the exporter installs as its application's.
struct EventHandlers {
    EventHandler unhandledException;
};

// The exporter's application object, handed over by SetApplication.
struct Application {
    std::string title;  // "Dornval"
    EventHandler unhandledException;
};

// Every server object.
class Server {
  public:
    // Destroys the object; called once, after the last operation.
    virtual void release() = 0;

  protected:
    ~Server() = default;
};

// The configuration server ("Selvane.dll"): logs in to a database for a task
// and keeps the registry of the task's servers.
class ConfigurationServer : public Server {
  public:
    // Logs in with the server, database, user and password set before;
    // `succeeded` is false when the database refused the login.
    virtual Status login(bool& succeeded) = 0;
    virtual Status logout() = 0;
    // "ROK", "MIESIAC": the working year and month of the database.
    virtual Status getPeriodValue(const std::string& name, Value& value) = 0;
    // "IDENTYFIKATOR_WLASCICIELA", "SHORTDATEFORMAT" (a Delphi-style format
    // such as "yyyy-mm-dd", '/' standing for the date separator),
    // "DATESEPARATOR", "DECIMALSEPARATOR".
    virtual Status getParameter(const std::string& name, Value& value) = 0;
    virtual Status setConnection(DatabaseConnection* connection) = 0;
    // The exporter passes false; the meaning is the server's.
    virtual Status setOption1(bool value) = 0;
    // Keeps `server` under `classId` (not owned: the exporter unregisters it
    // before releasing it). `cookie` is ignored by the exporter.
    virtual Status registerServer(const ClassId& classId, Server* server, int32_t& cookie) = 0;
    // The server registered under `classId`, or nullptr.
    virtual Status findServer(const ClassId& classId, Server*& server) = 0;
    // The exporter's application object; nullptr on release.
    virtual Status setApplication(Application* application) = 0;
    // A table owned by the server, valid while its library is loaded.
    virtual Status getEventHandlers(const EventHandlers*& handlers) = 0;
    virtual Status setServerName(const std::string& name) = 0;
    virtual Status setDatabaseName(const std::string& name) = 0;
    virtual Status unregisterServer(const ClassId& classId) = 0;
    virtual Status setUserName(const std::string& name) = 0;
    // A secret: a server must not write it to any log or trace.
    virtual Status setPassword(const std::string& password) = 0;
    // The exporter passes false, then true; the meaning is the server's.
    virtual Status setOption2(bool value) = 0;
    virtual Status setOption3(bool value) = 0;
    virtual Status setApplicationName(const std::string& name) = 0;
    // A library file name the task uses ("Vostrel.dll"); called before Login.
    virtual Status addLibrary(const std::string& fileName) = 0;
    virtual Status finish() = 0;

  protected:
    ~ConfigurationServer() = default;
};

// The export server ("Vostrel.dll"): data for the head-office system.
class ExportServer : public Server {
  public:
    // Exports the days from `fromDate` on; `toDate` comes in as 0 or the last
    // day wanted and goes out as the last day exported. `errorFlag` non-zero
    // means the export failed (GetExportError tells why).
    virtual Status exportData(double fromDate, double& toDate, int32_t dataRange,
                              int32_t& errorFlag) = 0;
    // The configuration server, or nullptr on release.
    virtual Status setConfiguration(ConfigurationServer* configuration) = 0;
    // Where the files go; ends in '/'.
    virtual Status setWorkingDirectory(const std::string& directory) = 0;
    virtual Status getExportError(std::string& text) = 0;
    // Paths of the files the last export produced, separated by CR LF.
    virtual Status getFileList(std::string& files) = 0;
    virtual Status setEndDateCorrection(int32_t correction) = 0;
    virtual Status finish() = 0;

  protected:
    ~ExportServer() = default;
};

// The warehouse server ("Brondel.dll"): the sales-data exchange.
class WarehouseServer : public Server {
  public:
    virtual Status setConfiguration(ConfigurationServer* configuration) = 0;
    // A failed exchange is a failed Status.
    virtual Status exchangeSalesData() = 0;
    virtual Status finish() = 0;

  protected:
    ~WarehouseServer() = default;
};

// The report server ("Quillet.dll").
class ReportServer : public Server {
  public:
    virtual Status setConfiguration(ConfigurationServer* configuration) = 0;
    // A value the exporter hands on unchanged to the second report server.
    virtual Status getReportContext(int32_t& context) = 0;
    virtual Status finish() = 0;

  protected:
    ~ReportServer() = default;
};

// The second report server ("Quillet2.dll"): the daily report.
class SecondReportServer : public Server {
  public:
    virtual Status setConfiguration(ConfigurationServer* configuration) = 0;
    virtual Status setReportContext(int32_t context) = 0;
    // Options: nine or more option letters. `moment`: date and time of the
    // report. `report` is the report's text; on failure `success` is false and
    // `error` says why.
    virtual Status createDailyReport(const std::string& options, double moment, std::string& report,
                                     std::string& error, bool& success) = 0;
    virtual Status finish() = 0;

  protected:
    ~SecondReportServer() = default;
};

// The dictionaries server ("Tarmest.dll"): the QVX synchronisation.
class DictionariesServer : public Server {
  public:
    virtual Status setConfiguration(ConfigurationServer* configuration) = 0;
    // `error` is empty on success; `result` is the server's own flag.
    virtual Status synchronizeQvx(int32_t mode, std::string& error, bool& result) = 0;
    virtual Status finish() = 0;

  protected:
    ~DictionariesServer() = default;
};

// The entry point's type.
using CreateServerFunction = Server* (*)(const ClassId* classId, int32_t interfaceVersion);

}  // namespace dornval::plugin

// Marks a server library's entry point.
#define DORNVAL_SERVER_ENTRY extern "C" __attribute__((visibility("default")))
