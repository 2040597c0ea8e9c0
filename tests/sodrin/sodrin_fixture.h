// sodrin.so loaded with the system loader, its entry points bound by name,
// and the printer emulator on a pseudo-terminal as COM7.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "contract/entry_points.h"
#include "platform/code_page.h"
#include "platform/counted_text.h"
#include "tests/support/emulator_harness.h"
#include "tests/support/ui_under_test.h"

namespace sodrintest {

// The library, loaded for one test and unloaded after it, with every entry
// point of the contract's list bound by name. The Optimus VIVO driver
// (kavrel.so) exports the same names and its status check, and is driven the
// same way.
class Sodrin {
  public:
    explicit Sodrin(const std::string& file = "sodrin.so") {
        const std::string path = std::string(LEDGIX_BIN_DIR) + "/" + file;
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) throw std::runtime_error(dlerror());
        const bool vivo = file == "kavrel.so";
#define SODRIN_BIND(result, name, parameters, slot, exportedBy)                    \
    name = reinterpret_cast<decltype(&::name)>(dlsym(handle_, #name));             \
    if (name == nullptr &&                                                         \
        (exportedBy == DF_BOTH_DRIVERS || (exportedBy == DF_KAVREL_ONLY && vivo))) \
        throw std::runtime_error("missing export " #name);
        LEDGIX_ENTRY_POINTS(SODRIN_BIND)
#undef SODRIN_BIND
    }
    Sodrin(const Sodrin&) = delete;
    Sodrin& operator=(const Sodrin&) = delete;
    ~Sodrin() {
        unload();
    }
    // dlclose: the library's unload.
    void unload() {
        if (handle_ != nullptr) dlclose(handle_);
        handle_ = nullptr;
    }

#define SODRIN_FIELD(result, name, parameters, slot, exportedBy) decltype(&::name) name = nullptr;
    LEDGIX_ENTRY_POINTS(SODRIN_FIELD)
#undef SODRIN_FIELD

  private:
    void* handle_ = nullptr;
};

inline std::string cp(const std::string& utf8) {
    return platform::utf8ToCp1250(utf8);
}
inline std::string checked(const std::string& payload) {
    return ledgix_test::checkedFrame(payload);
}
inline const std::string kEnq = "\x05";
inline const std::string kDle = "\x10";
inline const std::string kCan = "\x18";

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes shown as C escapes, so a wrong byte on the wire is easy to spot.
inline std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    return out;
}

struct TestSetup {
    std::string library = "sodrin.so";
    std::string ini = "[POSNET THERMAL]\r\nNr portu=7\r\nTime out odbierania=2\r\nto_file=1\r\n";
    ledgix_test::EmulatorOptions emulator{.clock = "2024-05-03 14:30:00"};
    bool startEmulator = true;
};

class SodrinTest : public ::testing::Test {
  protected:
    // Tests change the setup in their constructor, before SetUp runs.
    void SetUp() override {
        char pattern[] = "/tmp/ledgix-sodrin-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        test_support::useBackendUnderTest(dir_ / "no-script.txt");
        setenv("LEDGIX_UI_LOG", (dir_ / "ui.log").c_str(), 1);
        setenv("LC_ALL", "C", 1);
        unsetenv("LEDGIX_UI_ANSWERS");
        if (!setup.ini.empty()) {
            std::ofstream(dir_ / "ledgix.ini", std::ios::binary) << setup.ini;
        }
        if (setup.startEmulator) {
            emu = std::make_unique<ledgix_test::Emulator>(setup.emulator);
            emu->exportAsPort(7);
        }
        lib = std::make_unique<Sodrin>(setup.library);
        platform::text::Holder directory(dir_.string() + "/");
        ASSERT_EQ(lib->_dfUstawBiezKatalogSterownika(directory.get()), 0);
    }
    void TearDown() override {
        if (lib) {
            lib->_dfZamknijPort();
            lib.reset();
        }
        emu.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // _dfInicjujPort, then forget the start-up bytes.
    void start() {
        ASSERT_EQ(lib->_dfInicjujPort(), 0);
        emu->sync();
        emu->clearWire();
    }
    // Waits until the printer has received as many bytes as expected, then
    // compares them all.
    void expectReceived(const std::string& expected) {
        emu->waitFor([&] { return emu->received().size() >= expected.size(); },
                     std::chrono::seconds(10));
        EXPECT_EQ(shown(emu->received()), shown(expected));
    }
    std::string uiLog() const { return readFile(dir_ / "ui.log"); }
    std::string sequenceLog() const { return readFile(dir_ / "Sekw.txt"); }
    const std::filesystem::path& dir() const { return dir_; }

    TestSetup setup;
    std::unique_ptr<ledgix_test::Emulator> emu;
    std::unique_ptr<Sodrin> lib;

  private:
    std::filesystem::path dir_;
};

}  // namespace sodrintest
