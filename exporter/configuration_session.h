// One task's configuration server: created and logged in to the record's
// database (OpenConfiguration), the task servers created through it
// (CreateTaskServer) and released (ReleaseTaskServer), logged out and released
// at the end of the task (Logout, CloseConfiguration).
#pragma once

#include <initializer_list>
#include <string>

#include "exporter/configuration.h"
#include "exporter/server_libraries.h"
#include "exporter/server_plugin.h"

namespace dornval {

class Exporter;

// The task servers, with the library each comes from.
enum class TaskServerKind { Export, Warehouse, Report, SecondReport, Dictionaries };

class ConfigurationSession {
  public:
    explicit ConfigurationSession(Exporter& exporter);

    // OpenConfiguration: creates the configuration server, logs in with the
    // record's data and the task's libraries, takes the installation's formats.
    // A server that cannot be created or set up is shown in a message box
    // first. Throws on any failure.
    void open(const ServerInfo& server, std::initializer_list<const char*> libraries);
    bool created() const { return static_cast<bool>(server_); }
    plugin::ConfigurationServer* server() const { return server_.get(); }

    // CreateTaskServer: throws ExporterError kind 2 "Biblioteka %s nie jest
    // zarejestrowana.\n..." on any failure.
    template <class Interface>
    ServerRef<Interface> createTaskServer(TaskServerKind kind) {
        return ServerRef<Interface>(createTaskServerObject(kind));
    }
    // ReleaseTaskServer, which does nothing for a server never created. The
    // export server is given "no configuration" before it finishes, the others
    // after.
    template <class Interface>
    void releaseTaskServer(TaskServerKind kind, ServerRef<Interface>& taskServer);

    // Logout, when the configuration server was created.
    void logout();
    // CloseConfiguration, when the configuration server was created.
    void close();

  private:
    plugin::Server* createTaskServerObject(TaskServerKind kind);

    Exporter& exporter_;
    ServerRef<plugin::ConfigurationServer> server_;
};

const plugin::ClassId& classIdOf(TaskServerKind kind);

template <class Interface>
void ConfigurationSession::releaseTaskServer(TaskServerKind kind,
                                             ServerRef<Interface>& taskServer) {
    if (!taskServer) return;
    ServerRef<Interface> dropped = std::move(taskServer);
    if (server_) check(server_->unregisterServer(classIdOf(kind)));
    if (kind == TaskServerKind::Export) {
        check(dropped->setConfiguration(nullptr));
        check(dropped->finish());
    } else {
        check(dropped->finish());
        check(dropped->setConfiguration(nullptr));
    }
}

}  // namespace dornval
