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

namespace test_support {

inline bool testingOnQt() {
    const char* value = getenv("LEDGIX_TEST_UI");
    return value != nullptr && std::strcmp(value, "gui") == 0;
}

// Sets LEDGIX_UI; `emptyScript` is written and used on Qt unless the test
// later points LEDGIX_UI_SCRIPT at a script of its own.
inline void useBackendUnderTest(const std::filesystem::path& emptyScript) {
    if (!testingOnQt()) {
        setenv("LEDGIX_UI", "console", 1);
        return;
    }
    setenv("LEDGIX_UI", "gui", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::ofstream(emptyScript, std::ios::binary) << "# no form is played\n";
    setenv("LEDGIX_UI_SCRIPT", emptyScript.c_str(), 1);
    unsetenv("LEDGIX_UI_SCRIPT_POSITION");
    unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
}

}  // namespace test_support
