/*
 * Loads the server libraries by their Windows-style file names, at most once per name, and asks
 * each library's entry point for an object of a given class. The libraries stay in loaded_ until
 * the ServerLibraries object is destroyed, so the objects created from them keep their code. check
 * turns a failed plugin Status into an exception.
 */
#include "exporter/server_libraries.h"

#include <stdexcept>

#include "exporter/texts.h"

namespace dornval {

ServerLibraries::ServerLibraries(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

plugin::Server* ServerLibraries::create(const std::string& libraryFileName,
                                        const plugin::ClassId& classId) {
    // The cache is keyed by the name as given, so "A.dll" and "a.dll" load separately.
    auto found = loaded_.find(libraryFileName);
    if (found == loaded_.end()) {
        platform::DynamicLibrary library;
        std::filesystem::path path = platform::resolveLibraryPath(directory_ / libraryFileName);
        // Nothing is cached when opening fails, so a later call tries again.
        if (!library.open(path)) throw std::runtime_error(w1250(library.errorText()));
        found = loaded_.emplace(libraryFileName, std::move(library)).first;
    }
    // The entry point is looked up on every call, including for a library already loaded.
    auto entry = reinterpret_cast<plugin::CreateServerFunction>(
        found->second.symbol(plugin::kEntryPointName));
    if (entry == nullptr)
        throw std::runtime_error(std::string("Brak funkcji ") + plugin::kEntryPointName +
                                 " w bibliotece " + libraryFileName);
    // A null result covers both a class the library lacks and an interface version it does not
    // support.
    plugin::Server* server = entry(&classId, plugin::kInterfaceVersion);
    if (server == nullptr) throw std::runtime_error("Klasa nie jest zarejestrowana");
    return server;
}

void check(const plugin::Status& status) {
    if (!status.ok) throw std::runtime_error(w1250(status.error));
}

}  // namespace dornval
