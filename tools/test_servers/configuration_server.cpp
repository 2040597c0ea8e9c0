// Test double of the configuration server "Selvane.dll".
#include <ctime>
#include <map>
#include <string>

#include "tools/test_servers/recorder.h"

namespace testservers {
namespace {

// The identifier's raw bytes serve as the map key, so registry_ compares class ids byte by byte.
std::string classKey(const plugin::ClassId& id) {
    return std::string(reinterpret_cast<const char*>(id.bytes), sizeof id.bytes);
}

std::string yesNo(bool value) {
    return value ? "1" : "0";
}

// Handler stored in handlers_. Its context argument is ignored and it only traces the message.
void traceUnhandled(void*, const char* message) {
    trace(std::string("Selvane.UnhandledException ") + message);
}

// Configuration server double that stores what its setters are given and answers queries from the
// script. It keeps a registry that findServer reads back. Every operation except the BAZA query is
// traced through recorder_ and may be made to fail.
class TestConfigurationServer final : public plugin::ConfigurationServer {
  public:
    void release() override {
        trace("Selvane.Release");
        // The object comes from new in dornvalCreateServer, so nothing may touch it after this
        // returns.
        delete this;
    }

    plugin::Status login(bool& succeeded) override {
        auto status =
            recorder_.call("Login", serverName_ + "/" + recorder_.database + " " + userName_);
        // An injected failure returns before succeeded is set, so it keeps whatever the caller
        // held.
        if (!status.ok) return status;
        std::string expected = scriptValue(recorder_.database, "Haslo", "");
        // With no Haslo in the script any password passes; with one, only an exact match does.
        bool passwordOk = expected.empty() || expected == password_;
        succeeded = scriptInteger(recorder_.database, "Logowanie", 1) != 0 && passwordOk;
        // On success the connection's handle points at this server; logout and finish set it back
        // to nullptr.
        if (succeeded && connection_ != nullptr) connection_->handle = this;
        trace(std::string("Selvane.Login -> ") + yesNo(succeeded));
        return status;
    }
    plugin::Status logout() override {
        if (connection_ != nullptr) connection_->handle = nullptr;
        return recorder_.call("Logout");
    }
    plugin::Status getPeriodValue(const std::string& name, plugin::Value& value) override {
        auto status = recorder_.call("GetPeriodValue", name);
        std::time_t t = std::time(nullptr);
        std::tm today{};
        localtime_r(&t, &today);
        // Only ROK and MIESIAC get values, defaulting to today's year and month; in April with no
        // Miesiac key, MIESIAC gives "4". Other names give monostate. Values are filled even when
        // the status is a failure.
        if (name == "ROK")
            value = scriptValue(recorder_.database, "Rok", std::to_string(today.tm_year + 1900));
        else if (name == "MIESIAC")
            value = scriptValue(recorder_.database, "Miesiac", std::to_string(today.tm_mon + 1));
        else
            value = std::monostate{};
        return status;
    }
    plugin::Status getParameter(const std::string& name, plugin::Value& value) override {
        // "BAZA" serves the other test servers and is not traced.
        if (name == "BAZA") {
            value = recorder_.database;
            return plugin::Status::success();
        }
        auto status = recorder_.call("GetParameter", name);
        // Unknown names leave value as monostate and return the call's status.
        if (name == "IDENTYFIKATOR_WLASCICIELA")
            value = scriptValue(recorder_.database, "IdentyfikatorWlasciciela", "TEST");
        else if (name == "SHORTDATEFORMAT")
            value = scriptValue(recorder_.database, "FormatDaty", "yyyy.mm.dd");
        else if (name == "DATESEPARATOR")
            value = scriptValue(recorder_.database, "SeparatorDaty", ".");
        else if (name == "DECIMALSEPARATOR")
            value = scriptValue(recorder_.database, "SeparatorDziesietny", ".");
        else
            value = std::monostate{};
        return status;
    }
    plugin::Status setConnection(plugin::DatabaseConnection* connection) override {
        // The pointer is kept even when the script makes the call fail. The trace tells none,
        // prompt or ok from the connection's loginPrompt.
        connection_ = connection;
        return recorder_.call("SetConnection", connection == nullptr
                                                   ? "none"
                                                   : (connection->loginPrompt ? "prompt" : "ok"));
    }
    plugin::Status setOption1(bool value) override {
        return recorder_.call("SetOption1", yesNo(value));
    }
    plugin::Status registerServer(const plugin::ClassId& classId, plugin::Server* server,
                                  int32_t& cookie) override {
        auto status = recorder_.call("RegisterServer", nameOf(classId));
        bool forget = false;
        // NieZapamietuj is read from [*] only, because the database passed is empty. A listed
        // class is traced and answered but not stored.
        for (const std::string& name : splitList(scriptValue("", "NieZapamietuj", ""), ','))
            forget = forget || name == nameOf(classId);
        if (status.ok && !forget) registry_[classKey(classId)] = server;
        // The cookie is the registry size after the call. Registering the same class again, or a
        // forgotten one, repeats the previous number.
        cookie = static_cast<int32_t>(registry_.size());
        return status;
    }
    plugin::Status findServer(const plugin::ClassId& classId, plugin::Server*& server) override {
        auto status = recorder_.call("FindServer", nameOf(classId));
        auto found = registry_.find(classKey(classId));
        // An unregistered or forgotten class gives nullptr, even when the status is success.
        server = found == registry_.end() ? nullptr : found->second;
        return status;
    }
    plugin::Status setApplication(plugin::Application* application) override {
        return recorder_.call("SetApplication",
                              application == nullptr ? "none" : application->title);
    }
    plugin::Status getEventHandlers(const plugin::EventHandlers*& handlers) override {
        handlers = &handlers_;
        return recorder_.call("GetEventHandlers");
    }
    plugin::Status setServerName(const std::string& name) override {
        serverName_ = name;
        return recorder_.call("SetServerName", name);
    }
    plugin::Status setDatabaseName(const std::string& name) override {
        recorder_.database = name;
        return recorder_.call("SetDatabaseName", name);
    }
    plugin::Status unregisterServer(const plugin::ClassId& classId) override {
        // Erased before the trace; erasing a class that was never registered does nothing.
        registry_.erase(classKey(classId));
        return recorder_.call("UnregisterServer", nameOf(classId));
    }
    plugin::Status setUserName(const std::string& name) override {
        userName_ = name;
        return recorder_.call("SetUserName", name);
    }
    plugin::Status setPassword(const std::string& password) override {
        // The password is kept for login's check but traced only as "***".
        password_ = password;
        return recorder_.call("SetPassword", "***");
    }
    plugin::Status setOption2(bool value) override {
        return recorder_.call("SetOption2", yesNo(value));
    }
    plugin::Status setOption3(bool value) override {
        return recorder_.call("SetOption3", yesNo(value));
    }
    plugin::Status setApplicationName(const std::string& name) override {
        return recorder_.call("SetApplicationName", name);
    }
    plugin::Status addLibrary(const std::string& fileName) override {
        return recorder_.call("AddLibrary", fileName);
    }
    plugin::Status finish() override {
        if (connection_ != nullptr) connection_->handle = nullptr;
        // "registered-left" in the trace shows that some server was still registered when Finish
        // was called.
        return recorder_.call("Finish", registry_.empty() ? "" : "registered-left");
    }

  private:
    // Names for the trace; any other class id traces as "?".
    static std::string nameOf(const plugin::ClassId& id) {
        if (id == plugin::kConfigurationServer) return "Selvane";
        if (id == plugin::kExportServer) return "Vostrel";
        if (id == plugin::kWarehouseServer) return "Brondel";
        if (id == plugin::kReportServer) return "Quillet";
        if (id == plugin::kSecondReportServer) return "Quillet2";
        if (id == plugin::kDictionariesServer) return "Tarmest";
        return "?";
    }

    Recorder recorder_{"Selvane"};
    std::string serverName_, userName_, password_;
    plugin::DatabaseConnection* connection_ = nullptr;
    std::map<std::string, plugin::Server*> registry_;
    // getEventHandlers hands out this table's address, valid only as long as this object lives.
    plugin::EventHandlers handlers_{{traceUnhandled, nullptr}};
};

}  // namespace
}  // namespace testservers

// Returns nullptr for a wrong class, a wrong interface version or a creation refused by the
// script. Otherwise the new object is the caller's until release.
DORNVAL_SERVER_ENTRY dornval::plugin::Server* dornvalCreateServer(
    const dornval::plugin::ClassId* classId, int32_t interfaceVersion) {
    using namespace testservers;
    if (!mayCreate(classId, interfaceVersion, plugin::kConfigurationServer, "Selvane"))
        return nullptr;
    return new TestConfigurationServer;
}
