// Every test of the manager's forms: the console backend (or Qt's, see
// ui_under_test.h) with a log file and a script, a scratch "drukfisk"
// directory as LEDGIX_DIR holding the drivers the test links in, and the
// environment restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tests/manager/test_support.h"
#include "tests/support/emulator_harness.h"
#include "tests/support/environment.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/ui_log_fields.h"
#include "tests/support/ui_under_test.h"

namespace forms_test {

using test_support::readBytes;
using test_support::TempDir;
using test_support::writeBytes;

using ledgix_test::crlf;

// UTF-8 as the files hold it (Windows-1250).
inline std::string cp(const std::string& utf8) {
    return platform::utf8ToCp1250(utf8);
}

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"LEDGIX_UI",
                                 "LEDGIX_UI_ANSWERS",
                                 "LEDGIX_UI_LOG",
                                 "LEDGIX_UI_PLUGIN",
                                 "DISPLAY",
                                 "WAYLAND_DISPLAY",
                                 "LEDGIX_UI_SCRIPT",
                                 "LEDGIX_UI_SCRIPT_POSITION",
                                 "LEDGIX_UI_SCRIPT_ANSWERS",
                                 "LEDGIX_DIR",
                                 "QT_QPA_PLATFORM",
                                 "LSAN_OPTIONS",
                                 "LEDGIX_SERIAL_PORTS_FILE",
                                 "SIBLING_LOG",
                                 "SIBLING_NAME",
                                 "SIBLING_TYPE",
                                 "SIBLING_VERSION_RC",
                                 "SIBLING_NUMBER_RC",
                                 "SIBLING_UNIQUE",
                                 "SIBLING_INIT_RC",
                                 "SIBLING_RATES",
                                 "SIBLING_RATES_RC",
                                 "SIBLING_REPORT_RC"})
            environment_.unset(name);
        test_support::useBackendUnderTest(work / "no-script.txt");
        setenv("LEDGIX_UI_LOG", (work / "ui.log").c_str(), 1);
        setenv("SIBLING_LOG", (work / "sibling.log").c_str(), 1);
        // No mapping file of the machine's: only the ports a test exports.
        setenv("LEDGIX_SERIAL_PORTS_FILE", (work / "no-mapping.conf").c_str(), 1);
        // Nor the machine's own serial ports: COMn names nothing until a test
        // exports the emulator as one.
        for (int n = 1; n <= 32; ++n)
            environment_.set("LEDGIX_COM" + std::to_string(n), (work / "no-port").string());
        std::filesystem::create_directories(drukfisk.path());
        setenv("LEDGIX_DIR", drukfisk.path().c_str(), 1);
    }

    void TearDown() override { environment_.restore(); }

    // The directory as the manager names it, ending in '/'.
    std::string dir() const { return drukfisk.dir(); }
    std::filesystem::path ini() const { return drukfisk / "ledgix.ini"; }

    // Links a driver into the directory: "sodrin.so", "kavrel.so" from the
    // build, or a sibling stand-in ("glasket.so", "pemlo.so").
    void linkDriver(const std::string& file) {
        const std::string from = file == "sodrin.so" || file == "kavrel.so"
                                     ? std::string(LEDGIX_BIN_DIR) + "/" + file
                                     : std::string(SIBLINGS_DIR) + "/" + file;
        std::filesystem::create_symlink(from, drukfisk / file);
    }

    // Writes the script (UTF-8) and plays it from its head.
    void useScript(const std::string& text) { test_support::useScript(work / "script.txt", text); }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::istringstream in(readBytes(work / "ui.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The log lines of one form event ("shown", "action", "closed", ...).
    std::vector<std::string> formLines(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& line : logLines())
            if (line.find("\"event\": \"" + event + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
    // The messages shown, each as "kind: text | result" (UTF-8).
    std::vector<std::string> messages() const;
    // The wait window's lines: "show: text", "text: text", "hide".
    std::vector<std::string> waitLines() const;
    std::string siblingCalls() const { return readBytes(work / "sibling.log"); }

    TempDir work;
    TempDir drukfisk;

  private:
    test_support::ScopedEnvironment environment_;
};

// The suite's own drivers in the directory and a printer emulator on COM2,
// started by the test; the driver is unloaded afterwards.
class PrinterFormsTest : public FormsTest {
  protected:
    void start(const std::string& model) {
        emulator =
            std::make_unique<ledgix_test::Emulator>(ledgix_test::EmulatorOptions{.model = model});
        emulator->exportAsPort(2);
        linkDriver("sodrin.so");
        linkDriver("kavrel.so");
    }
    void TearDown() override;

    std::unique_ptr<ledgix_test::Emulator> emulator;
};

// The JSON object of one control in a form log line ({"kind": ...}), or "".
inline std::string control(const std::string& logLine, const std::string& name) {
    return test_support::jsonControl(logLine, name);
}
// A string field of a JSON line ("caption", "text") as written (escaped);
// "" when absent.
inline std::string field(const std::string& jsonLine, const std::string& name) {
    return test_support::jsonField(jsonLine, name);
}

}  // namespace forms_test
