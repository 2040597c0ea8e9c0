// Private-profile ini files with the behaviour hand-edited files shared with
// the Windows suite rely on: case-insensitive names, trimmed values cut at 2047
// characters, in-place writes, atomic replacement of the file on every write.
// Texts are Windows-1250 bytes; files are CR LF, LF alone is read the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class IniError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IniFile {
  public:
    // newFilePermissions applies when a write creates the file (for example
    // owner_read | owner_write for a file that holds passwords); by default a
    // new file gets 0666 less the umask. An existing file keeps its own.
    explicit IniFile(std::filesystem::path path,
                     std::filesystem::perms newFilePermissions = std::filesystem::perms::unknown);

    const std::filesystem::path& path() const { return path_; }
    bool exists() const;

    // Reads never throw: a missing file, section or key gives the default.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // Decimal or "0x"/"0X" hexadecimal; anything else gives the default.
    int32_t readInteger(const std::string& section, const std::string& key,
                        int32_t defaultValue) const;
    // As the ini-file class answers it: the section holds at least one key.
    bool sectionExists(const std::string& section) const;
    bool valueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(const std::string& section) const;

    // Writes are on disk when they return; a failure throws IniError and leaves
    // the old file whole. A missing file is created. A name with a line break
    // (or a key with '=' or beginning with ';' or '['), or a value with a line
    // break, cannot be stored and throws IniError. Erasing what is not there
    // leaves the file untouched.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, int32_t value);
    void eraseKey(const std::string& section, const std::string& key);
    void eraseSection(const std::string& section);
    // Replaces everything the file holds by these lines (each ended by CR LF),
    // as safely as every write.
    void replaceLines(const std::vector<std::string>& lines);

  private:
    // Read-modify-write of the file's lines under the directory lock; change
    // returns false when it changed nothing.
    void update(const std::function<bool(std::vector<std::string>&)>& change);

    std::filesystem::path path_;
    std::filesystem::perms newFilePermissions_;
};

}  // namespace platform
