// Whole-file replacement that never leaves a torn or truncated file: the new
// content goes to a temporary file in the same directory, reaches the disk,
// and is renamed over the old file; the directory is then flushed as well.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// An exclusive lock on a directory for the read-modify-write of a file in it,
// so that writers in this and other processes do not lose each other's
// changes. Throws std::system_error when the directory cannot be opened.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::filesystem::path& directory);
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

  private:
    int fd_ = -1;
};

// The file a path names: a symbolic link is followed, so replacing the file
// replaces the link's target and keeps the link.
std::filesystem::path resolveFileLink(const std::filesystem::path& path);

// The whole content of a file; std::nullopt when it does not exist. Throws
// std::system_error when it exists and cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Replaces the file's content (creating the file when missing) and returns
// once both the file and the directory entry are on disk. An existing file
// keeps its permissions (and owner, where allowed); a new file gets
// newFilePermissions, or 0666 less the umask when that is perms::unknown.
// Throws std::system_error with the failing step; the old file stays whole.
void replaceFile(const std::filesystem::path& path, std::string_view content,
                 std::filesystem::perms newFilePermissions = std::filesystem::perms::unknown);

// True when the file exists and is marked read-only: no write permission bit
// set, or the process may not write it. (A replacement by rename would not
// notice: callers that honour the mark ask first.)
bool isReadOnlyFile(const std::filesystem::path& path);

}  // namespace platform
