// The backend a forms test runs on: the console, or, when the test program
// runs with LEDGIX_TEST_UI=gui, the Qt plugin on the offscreen platform (ctest
// runs the forms tests both ways). A scripted run never waits for a person,
// so on Qt a test that gives no script of its own gets an empty one: its forms
// close at once as cancelled and its messages take their default answers, as
// on the console.
#pragma once

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

inline bool testingOnQt() {
    const char* value = getenv("LEDGIX_TEST_UI");
    return value != nullptr && std::strcmp(value, "gui") == 0;
}

// "NAME=value" entries of a process that shows its windows on Qt without a
// screen. In the sanitizer build it takes the leak suppressions of the tests'
// Qt windows, added to any LSAN_OPTIONS already set.
inline std::vector<std::string> qtEnvironment() {
    const char* options = getenv("LSAN_OPTIONS");
    std::string lsan = options != nullptr ? options : "";
    if (lsan.find("suppressions=") == std::string::npos) {
        if (!lsan.empty()) lsan += ":";
        lsan += "suppressions=" LEDGIX_SOURCE_DIR "/tests/support/qt_leaks.supp";
    }
    return {"LEDGIX_UI=gui", "QT_QPA_PLATFORM=offscreen", "LSAN_OPTIONS=" + lsan};
}

// Writes the script (UTF-8) at `path` and plays it from its head.
inline void useScript(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    setenv("LEDGIX_UI_SCRIPT", path.c_str(), 1);
    unsetenv("LEDGIX_UI_SCRIPT_POSITION");
    unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
}

// Sets LEDGIX_UI and starts without a script; on Qt `emptyScript` is written
// and used, unless the test later points LEDGIX_UI_SCRIPT at its own.
inline void useBackendUnderTest(const std::filesystem::path& emptyScript) {
    for (const char* name :
         {"LEDGIX_UI_SCRIPT", "LEDGIX_UI_SCRIPT_POSITION", "LEDGIX_UI_SCRIPT_ANSWERS"})
        unsetenv(name);
    if (!testingOnQt()) {
        setenv("LEDGIX_UI", "console", 1);
        return;
    }
    for (const std::string& entry : qtEnvironment()) {
        const size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
    useScript(emptyScript, "# no form is played\n");
}

}  // namespace test_support
