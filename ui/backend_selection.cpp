#include "ui/backend_selection.h"

#include <strings.h>

#include <atomic>
#include <cstdlib>

#include "ui/console_backend.h"
#include "ui/plugin_backend.h"
#include "ui/stderr_output.h"

namespace ui {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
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
    if (Backend* windows = pluginBackend()) return *windows;
    if (mode == UiMode::Gui) {
        static std::atomic<bool> noted{false};
        if (!noted.exchange(true))
            writeToStderr(
                "ledgix ui: LEDGIX_UI=gui but no windowing backend (" LEDGIX_UI_PLUGIN_FILE
                ") could be loaded; using the console\n");
    }
    return consoleBackend();
}

}  // namespace ui
