// Every UI test runs in console mode with its own log file and restores the
// environment variables it may change.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/ui.h"

// Each test gets a directory named after the process id and the test name, so tests run in
// parallel processes, or one after another in one process, never share a log or script file.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // DISPLAY and WAYLAND_DISPLAY are saved even though SetUp leaves them alone, so a test
        // that changes them still gets them back in TearDown.
        for (const char* name :
             {"LEDGIX_UI", "LEDGIX_UI_ANSWERS", "LEDGIX_UI_LOG", "LEDGIX_UI_PLUGIN", "DISPLAY",
              "WAYLAND_DISPLAY", "LEDGIX_UI_SCRIPT", "LEDGIX_UI_SCRIPT_POSITION",
              "LEDGIX_UI_SCRIPT_ANSWERS"}) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was unset, so TearDown unsets it again instead of
            // setting it to an empty string.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("ui_tests_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::create_directories(dir_);
        logPath_ = (dir_ / "ui.log").string();
        // Console mode and a per-test log are forced, and the answer, plugin and script variables
        // are cleared, so values from the caller's environment cannot steer a test's dialogs.
        setenv("LEDGIX_UI", "console", 1);
        unsetenv("LEDGIX_UI_ANSWERS");
        unsetenv("LEDGIX_UI_PLUGIN");
        unsetenv("LEDGIX_UI_SCRIPT");
        unsetenv("LEDGIX_UI_SCRIPT_POSITION");
        unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
        setenv("LEDGIX_UI_LOG", logPath_.c_str(), 1);
        // Tests change the module name; resetting it keeps the "[test]" prefix that stderr
        // expectations rely on.
        ui::setModuleName("test");
    }

    void TearDown() override {
        // The wait window is hidden first, so a test that leaves it open does not carry it into
        // the next test in the same process.
        ui::hideWaitWindow();
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The error_code overload keeps a failed removal from throwing inside TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string logText() const {
        // If no log was written, the stream fails to open, nothing is copied, and the result is an
        // empty string.
        std::ifstream in(logPath_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::istringstream in(logText());
        // getline drops each '\n', and the final newline yields no empty last element.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Writes the script (UTF-8) and points LEDGIX_UI_SCRIPT at it.
    void useScript(const std::string& text, const std::string& fileName = "script.txt") {
        const auto path = dir_ / fileName;
        std::ofstream(path, std::ios::binary) << text;
        setenv("LEDGIX_UI_SCRIPT", path.c_str(), 1);
    }

    static std::optional<std::string> env(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::filesystem::path dir_;
    std::string logPath_;

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};
