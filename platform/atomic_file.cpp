/*
 * Reads and replaces files through POSIX calls. replaceFile writes the new content to an
 * exclusively created temporary file beside the target, copies the old mode and owner, syncs the
 * file, renames it over the target and syncs the directory. TemporaryFile deletes the temporary on
 * any throw before the rename. DirectoryLock holds flock on a directory, and fail throws with the
 * failing call's errno.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

namespace platform {
namespace {

[[noreturn]] void fail(const char* step) {
    // Callers that close a descriptor before failing save errno and restore it around the close,
    // since close may overwrite it.
    throw std::system_error(errno, std::system_category(), step);
}

std::filesystem::path directoryOf(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// Closes a descriptor and removes a temporary file unless released.
struct TemporaryFile {
    int fd = -1;
    std::string path;
    ~TemporaryFile() {
        // Runs on every early exit between creation and rename; replaceFile sets fd to -1 and
        // clears path once it has dealt with them itself.
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
};

int openTemporary(const std::filesystem::path& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary stays in the target's directory because rename cannot move a file across
        // file systems; the pid, counter and random part make clashes rare, and O_EXCL refuses any
        // name that already exists.
        name = (directoryOf(target) /
                ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++) + "-" + std::to_string(random() % 1000000)))
                   .string();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        // Only a name clash is retried, at most 100 times; any other error stops the loop and is
        // reported by fail.
        if (errno != EEXIST) break;
    }
    // Cleared so that the caller's TemporaryFile does not unlink a file it did not create.
    name.clear();
    fail("create temporary file");
}

void writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

DirectoryLock::DirectoryLock(const std::filesystem::path& directory) {
    fd_ = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) fail("open directory");
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks still gets the atomic replacement.
        if (errno == ENOLCK || errno == EOPNOTSUPP) break;
        int error = errno;
        ::close(fd_);
        errno = error;
        fail("lock directory");
    }
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

std::filesystem::path resolveFileLink(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    // Any error from the status query or from resolving the link falls back to the path as given.
    return ec ? path : target;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail("open");
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            errno = error;
            fail("read");
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

void replaceFile(const std::filesystem::path& path, std::string_view content,
                 std::filesystem::perms newFilePermissions) {
    struct stat old {};
    // stat follows symbolic links, so a link to a regular file passes, and the target's mode and
    // owner are the ones copied.
    bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) fail("stat");
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EISDIR;
        if (!S_ISDIR(old.st_mode)) errno = EINVAL;
        fail("not a regular file");
    }
    bool defaultMode = !exists && newFilePermissions == std::filesystem::perms::unknown;

    TemporaryFile temp;
    // With the default mode the kernel applies the umask, as for any new file.
    temp.fd = openTemporary(path, defaultMode ? 0666 : 0600, temp.path);
    writeAll(temp.fd, content);
    if (!defaultMode) {
        mode_t mode = exists
                          ? (old.st_mode & 07777)
                          : static_cast<mode_t>(newFilePermissions & std::filesystem::perms::mask);
        if (::fchmod(temp.fd, mode) != 0) fail("set permissions");
    }
    if (exists) {
        struct stat mine {};
        if (::fstat(temp.fd, &mine) == 0 &&
            (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid))
            (void)!::fchown(temp.fd, old.st_uid, old.st_gid);  // only root may; not an error
    }
    if (::fsync(temp.fd) != 0) fail("flush file");
    int fd = temp.fd;
    // fd is cleared before close, so a failing close does not make the destructor close it again.
    temp.fd = -1;
    if (::close(fd) != 0) fail("close");
    if (::rename(temp.path.c_str(), path.c_str()) != 0) fail("rename");
    // After the rename the temporary's name is the target itself, so clearing it keeps the
    // destructor from deleting the new file.
    temp.path.clear();

    int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) fail("open directory");
    int rc = ::fsync(dir);
    int error = errno;
    ::close(dir);
    errno = error;
    // Some file systems cannot flush a directory; the rename is then as
    // durable as they make it.
    if (rc != 0 && errno != EINVAL && errno != EROFS) fail("flush directory");
}

bool isReadOnlyFile(const std::filesystem::path& path) {
    struct stat st {};
    // A failing stat, for example on a missing file, gives false.
    if (::stat(path.c_str(), &st) != 0) return false;
    // The bit test marks a file read-only even when access alone would let a privileged process
    // write it.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace platform
