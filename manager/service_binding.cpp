#include "manager/service_binding.h"

#include <mutex>
#include <system_error>

#include "manager/config_file.h"
#include "manager/error_tables.h"
#include "manager/host_paths.h"
#include "platform/atomic_file.h"
#include "platform/counted_text.h"
#include "platform/dynamic_library.h"
#include "platform/ini_file.h"

namespace ledgix {
namespace {

struct State {
    mutable std::recursive_mutex mutex;
    platform::DynamicLibrary driverLibrary;  // DriverLibrary
    EntryTable entries;                      // bound from driverLibrary
    std::string loadDirectory;               // LoadDirectory
};

// Never destroyed: the driver library stays mapped until the process ends.
State& state() {
    static State* s = new State;
    return *s;
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

ServiceBinding& serviceBinding() {
    static ServiceBinding binding;
    return binding;
}

int32_t ServiceBinding::load(const std::string& directory) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.loadDirectory = directory.empty() ? hostDriverDirectory() : withTrailingSeparator(directory);
    const std::filesystem::path configPath = s.loadDirectory + "ledgix.ini";
    if (!isRegularFile(configPath)) return kNoConfigFile;

    std::string driverFile;
    try {
        platform::IniFile ini(configPath);
        if (!ini.sectionExists(kActivePrinterSection)) return kNoActivePrinter;
        if (!ini.valueExists(kActivePrinterSection, "Pelna sciezka") ||
            !ini.valueExists(kActivePrinterSection, "Plik sterownika"))
            return kNoDriverFileKey;
        std::string storedPath = ini.readString(kActivePrinterSection, "Pelna sciezka", "");
        driverFile = ini.readString(kActivePrinterSection, "Plik sterownika", "");
        if (storedPath != s.loadDirectory) {
            // The configuration records where the driver was last loaded from.
            if (platform::isReadOnlyFile(configPath)) return kConfigNotWritable;
            std::string name = ini.readString(kActivePrinterSection, "Nazwa", "");
            ini.writeString(kActivePrinterSection, "Pelna sciezka", s.loadDirectory);
            if (!name.empty()) ini.writeString(name, "Pelna sciezka", s.loadDirectory);
        }
    } catch (const platform::IniError&) {
        return kConfigNotWritable;
    }

    const std::filesystem::path driverPath = s.loadDirectory + driverFile;
    const std::filesystem::path resolved = platform::resolveLibraryPath(driverPath);
    if (driverFile.empty() || !isRegularFile(resolved)) return kNoDriverFile;

    // A second load replaces the first: the earlier handle is released once
    // the new one is open, so the same file stays mapped (one driver object,
    // one port) and a different file is unloaded rather than leaked.
    platform::DynamicLibrary fresh;
    bool opened = fresh.open(resolved);
    s.entries = {};
    s.driverLibrary.close();
    if (!opened) return kLoadFailed;
    s.driverLibrary = std::move(fresh);
    s.entries = bindEntries(s.driverLibrary);

    // The directory's result is not used; the port opens as dfInicjujPort does.
    platform::text::Holder dir(s.loadDirectory);
    localBackend()._dfUstawBiezKatalogSterownika(dir.get());
    return localBackend()._dfInicjujPort();
}

void ServiceBinding::unload() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.entries = {};
    s.driverLibrary.close();
}

bool ServiceBinding::loaded() const {
    std::lock_guard lock(state().mutex);
    return state().driverLibrary.isOpen();
}

EntryTable ServiceBinding::entries() const {
    std::lock_guard lock(state().mutex);
    return state().entries;
}

std::string ServiceBinding::loadDirectory() const {
    std::lock_guard lock(state().mutex);
    return state().loadDirectory;
}

}  // namespace ledgix
