// What every test server does on each call: trace it and answer with the
// failure the script injects for it, if any.
#pragma once

#include <string>

#include "exporter/server_plugin.h"
#include "tools/test_servers/test_script.h"

namespace testservers {

namespace plugin = dornval::plugin;

class Recorder {
  public:
    explicit Recorder(const char* library) : library_(library) {}

    // Traces "<Lib>.<operation> <arguments>"; a failure when the script says so.
    plugin::Status call(const std::string& operation, const std::string& arguments = "") {
        trace(std::string(library_) + "." + operation + (arguments.empty() ? "" : " " + arguments));
        std::string failure = injectedFailure(database, library_, operation);
        return failure.empty() ? plugin::Status::success() : plugin::Status::failure(failure);
    }
    // The database served, learnt from the configuration server.
    void learnDatabase(plugin::ConfigurationServer* configuration) {
        if (configuration == nullptr) return;
        plugin::Value value;
        if (configuration->getParameter("BAZA", value).ok)
            if (auto* text = std::get_if<std::string>(&value)) database = *text;
    }
    const char* library() const { return library_; }

    std::string database;

  private:
    const char* library_;
};

// The entry point's checks: the right class and version, and creation not
// refused by the script.
inline bool mayCreate(const plugin::ClassId* classId, int32_t version,
                      const plugin::ClassId& expected, const char* library) {
    if (classId == nullptr || version != plugin::kInterfaceVersion || !(*classId == expected))
        return false;
    if (creationRefused(library)) {
        trace(std::string(library) + ".Create refused");
        return false;
    }
    trace(std::string(library) + ".Create");
    return true;
}

}  // namespace testservers
