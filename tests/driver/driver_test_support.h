// Helpers of the driver's unit tests: scratch directories, the UI log of the
// console backend, texts written as UTF-8.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/regional_settings.h"
#include "tests/support/scratch_dir.h"

namespace drvtest {

using test_support::readBytes;
using test_support::TempDir;
using test_support::writeBytes;

// Windows-1250 bytes of a UTF-8 text.
inline std::string cp(const std::string& utf8) {
    return platform::utf8ToCp1250(utf8);
}

// Messages go to the console backend and into a JSON log of their own.
class UiCapture {
  public:
    UiCapture() : log_(dir_ / "ui.log") {
        setenv("LEDGIX_UI", "console", 1);
        setenv("LEDGIX_UI_LOG", log_.c_str(), 1);
    }
    ~UiCapture() { unsetenv("LEDGIX_UI_LOG"); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string all() const { return readBytes(log_); }

  private:
    TempDir dir_;
    std::filesystem::path log_;
};

// Runs the test under the given numeric and time locale, restored afterwards.
class LocaleScope {
  public:
    explicit LocaleScope(const char* name) {
        if (const char* old = getenv("LC_ALL")) old_ = old, had_ = true;
        setenv("LC_ALL", name, 1);
        platform::reloadRegionalSettings();
    }
    ~LocaleScope() {
        if (had_)
            setenv("LC_ALL", old_.c_str(), 1);
        else
            unsetenv("LC_ALL");
        platform::reloadRegionalSettings();
    }

  private:
    std::string old_;
    bool had_ = false;
};

}  // namespace drvtest
