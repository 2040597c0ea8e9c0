// Helpers shared by the manager's tests: scratch directories, files, counted
// texts, and the record of calls a fake driver keeps.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/code_page.h"
#include "platform/counted_text.h"
#include "tests/support/scratch_dir.h"

namespace ledgix_test {

inline std::string binDir() {
    return LEDGIX_BIN_DIR;
}

using test_support::TempDir;

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Lines joined by CR LF, each ended by one.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// A counted text owned by the test.
class Text {
  public:
    Text() = default;
    explicit Text(const std::string& bytes) : text_(platform::text::create(bytes)) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { platform::text::release(text_); }
    DfText get() const { return text_; }
    DfText* var() { return &text_; }
    std::string str() const { return platform::text::str(text_); }
    std::string utf8() const { return platform::cp1250ToUtf8(str()); }

  private:
    DfText text_ = nullptr;
};

// The calls a fake driver library recorded, one "name(args)" per line; empty
// when that library is not loaded. clear empties the record.
inline std::string fakeCalls(const std::string& library, bool clear = true) {
    void* handle = dlopen((binDir() + "/" + library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return "";
    auto fn = reinterpret_cast<const char* (*)(int)>(dlsym(handle, "fakeCalls"));
    std::string calls = fn ? fn(clear ? 1 : 0) : "";
    dlclose(handle);
    return calls;
}

inline bool libraryMapped(const std::string& library) {
    void* handle = dlopen((binDir() + "/" + library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

}  // namespace ledgix_test
