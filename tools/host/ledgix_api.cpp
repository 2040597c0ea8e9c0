#include "tools/host/ledgix_api.h"

#include <system_error>

namespace host {

bool LedgixLibrary::load(const std::filesystem::path& path) {
    if (!library_.open(path)) {
        error_ = library_.errorText();
        return false;
    }
#define LEDGIX_API_BIND(ret, name, params)                               \
    api_.name = reinterpret_cast<ret(*) params>(library_.symbol(#name)); \
    if (api_.name == nullptr) {                                          \
        error_ = path.string() + ": no export " #name;                   \
        return false;                                                    \
    }
    LEDGIX_EXPORTS(LEDGIX_API_BIND)
#undef LEDGIX_API_BIND
    return true;
}

LedgixLibrary& processLedgix() {
    static LedgixLibrary* library = new LedgixLibrary;
    return *library;
}

std::string programDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return exe.parent_path().string() + "/";
}

std::filesystem::path defaultLedgixPath() {
    return programDirectory() + "ledgix.so";
}

}  // namespace host
