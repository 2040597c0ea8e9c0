// The host suite's server libraries, loaded from the plugin directory on first
// use and kept until the run ends (as in-process servers stay loaded), and the
// objects created from them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "exporter/server_plugin.h"
#include "platform/dynamic_library.h"

namespace dornval {

class ServerLibraries {
  public:
    explicit ServerLibraries(std::filesystem::path directory);
    ServerLibraries(const ServerLibraries&) = delete;
    ServerLibraries& operator=(const ServerLibraries&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    // An object of the class from the library named as on Windows
    // ("Selvane.dll" finds Selvane.so). Throws std::runtime_error (Windows-1250
    // message) when the library, its entry point or the class is missing.
    plugin::Server* create(const std::string& libraryFileName, const plugin::ClassId& classId);

  private:
    std::filesystem::path directory_;
    std::map<std::string, platform::DynamicLibrary> loaded_;
};

// Owns one server object and releases it when dropped.
template <class Interface>
class ServerRef {
  public:
    ServerRef() = default;
    explicit ServerRef(plugin::Server* server) : server_(static_cast<Interface*>(server)) {}
    ServerRef(const ServerRef&) = delete;
    ServerRef& operator=(const ServerRef&) = delete;
    ServerRef(ServerRef&& other) noexcept : server_(std::exchange(other.server_, nullptr)) {}
    ServerRef& operator=(ServerRef&& other) noexcept {
        reset();
        server_ = std::exchange(other.server_, nullptr);
        return *this;
    }
    ~ServerRef() { reset(); }

    void reset() {
        if (server_ != nullptr) std::exchange(server_, nullptr)->release();
    }
    // Gives up ownership.
    Interface* detach() { return std::exchange(server_, nullptr); }
    Interface* get() const { return server_; }
    Interface* operator->() const { return server_; }
    Interface& operator*() const { return *server_; }
    explicit operator bool() const { return server_ != nullptr; }

  private:
    Interface* server_ = nullptr;
};

// A failed operation becomes an error carrying the server's text.
void check(const plugin::Status& status);

}  // namespace dornval
