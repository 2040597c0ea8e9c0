/*
 * Loads shared libraries at run time through dlopen, after mapping Windows-style ".dll" names to
 * ".so" files when needed. DynamicLibrary owns at most one handle. open closes any previous
 * handle, and the destructor and move assignment close it too. A move hands the handle over and
 * leaves the source empty.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <cctype>
#include <system_error>
#include <utility>

namespace platform {

namespace {

bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// True when the file name ends in ".dll" in any letter case and has a base name.
bool hasDllSuffix(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // A name of four characters or fewer, such as ".dll" alone, has no base name and is left as it
    // is.
    if (name.size() <= 4) return false;
    const std::string suffix = name.substr(name.size() - 4);
    return suffix[0] == '.' && std::tolower(static_cast<unsigned char>(suffix[1])) == 'd' &&
           std::tolower(static_cast<unsigned char>(suffix[2])) == 'l' &&
           std::tolower(static_cast<unsigned char>(suffix[3])) == 'l';
}

}  // namespace

std::filesystem::path resolveLibraryPath(const std::filesystem::path& path) {
    // An existing .dll file is kept. Example: "lib/x.DLL" with no such file becomes "lib/x.so",
    // whether or not that file exists.
    if (!hasDllSuffix(path) || isFile(path)) return path;
    std::string name = path.filename().string();
    name.replace(name.size() - 4, 4, ".so");
    return path.parent_path() / name;
}

bool libraryFileExists(const std::filesystem::path& path) {
    return isFile(resolveLibraryPath(path));
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() {
    close();
}

bool DynamicLibrary::open(const std::filesystem::path& path) {
    close();
    const std::filesystem::path resolved = resolveLibraryPath(path);
    // Clears any earlier error, so the dlerror below reports only this dlopen.
    dlerror();
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
    // later call. RTLD_LOCAL keeps the library's symbols from resolving other libraries.
    handle_ = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* text = dlerror();
        error_ = text != nullptr ? text : "cannot load " + resolved.string();
        return false;
    }
    // A success clears the text of an earlier failure; close leaves that text in place.
    error_.clear();
    return true;
}

void DynamicLibrary::close() {
    if (handle_ != nullptr) {
        // The handle is set to null afterwards, so a second close or the destructor does nothing.
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void* DynamicLibrary::symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr) return nullptr;
    return dlsym(handle_, name);
}

}  // namespace platform
