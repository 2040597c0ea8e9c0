/*
 * Replaces a whole file through a temporary sibling named after the process id. The temporary file
 * is written in full, synced and closed, then renamed over the target. It also tells read-only
 * files by their permission bits or by the process's own write access. On each failure the
 * temporary file is removed, and a runtime_error carries the system's text.
 */
#include "manager/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ledgix {

void replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    std::string temp = target.string() + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(temp + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried. A zero-byte write is treated as a failure, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw std::runtime_error(temp + ": " + std::strerror(error));
        }
        done += static_cast<size_t>(n);
    }
    // fsync runs before the rename, so the data is on disk when the file takes the target's name.
    // Errors from both fsync and close are kept, and the fsync error is the one reported.
    int synced = ::fsync(fd) == 0 ? 0 : errno;
    int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0) {
        int error = synced != 0 ? synced : closed;
        ::unlink(temp.c_str());
        throw std::runtime_error(temp + ": " + std::strerror(error));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw std::runtime_error(target.string() + ": " + std::strerror(error));
    }
}

bool isReadOnlyFile(const std::filesystem::path& path) {
    struct stat st {};
    // A missing or unreadable path gives false, not read-only.
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace ledgix
