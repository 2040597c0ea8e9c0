#include "ui/backend_selection.h"

#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "ui/console_backend.h"
#include "ui/plugin_backend.h"
#include "ui/stderr_output.h"

namespace ui {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Said once per process, although each library has its own copy of this
// code: the environment, as for the script's position, remembers that this
// process (its id) has said it.
void noteConsoleOnce(const std::string& why) {
    static std::atomic<bool> noted{false};
    if (noted.exchange(true)) return;
    const std::string self = std::to_string(getpid());
    const char* said = std::getenv(kConsoleNotedVariable);
    if (said != nullptr && self == said) return;
    setenv(kConsoleNotedVariable, self.c_str(), 1);
    writeToStderr("ledgix ui: no windows (" + why + "); using the console\n");
}

}  // namespace

UiMode uiModeFromEnvironment() {
    const char* value = std::getenv(kModeVariable);
    if (value == nullptr) return UiMode::Auto;
    if (strcasecmp(value, "console") == 0) return UiMode::Console;
    if (strcasecmp(value, "gui") == 0) return UiMode::Gui;
    return UiMode::Auto;
}

bool displayAvailable() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

bool wantsWindows(UiMode mode) {
    return mode == UiMode::Gui || (mode == UiMode::Auto && displayAvailable());
}

Backend& activeBackend() {
    const UiMode mode = uiModeFromEnvironment();
    if (!wantsWindows(mode)) return consoleBackend();
    std::string why;
    if (Backend* windows = pluginBackend(&why)) return *windows;
    if (!why.empty()) noteConsoleOnce(why);
    return consoleBackend();
}

}  // namespace ui
