// Run-time loading of shared libraries by path.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Configuration files name libraries as on Windows ("sodrin.dll"): when the
// path ends in ".dll" and no such file exists, the same base name with ".so"
// in the same directory is used.
std::filesystem::path resolveLibraryPath(const std::filesystem::path& path);
bool libraryFileExists(const std::filesystem::path& path);

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    ~DynamicLibrary();

    // False on failure; errorText() then holds the system's text.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    // Exact-name lookup; nullptr when absent.
    void* symbol(const char* name) const;
    const std::string& errorText() const { return error_; }
    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
