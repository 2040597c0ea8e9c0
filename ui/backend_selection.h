// LEDGIX_UI chooses the backend: "auto" (the default, and any unknown value)
// opens windows when a display is available (DISPLAY or WAYLAND_DISPLAY),
// "gui" always asks for windows, "console" never opens one (letter case
// does not matter). When windows are
// asked for but no windowing plugin can be loaded, or it finds no display, the
// console backend serves, and standard error says why once per process.
#pragma once

namespace ui {

enum class UiMode { Auto, Gui, Console };

inline constexpr const char* kModeVariable = "LEDGIX_UI";
// The id of the process that has said why it uses the console instead.
inline constexpr const char* kConsoleNotedVariable = "LEDGIX_UI_CONSOLE_NOTED";

UiMode uiModeFromEnvironment();
bool displayAvailable();
// Whether the mode, with the current environment, asks for windows.
bool wantsWindows(UiMode mode);

}  // namespace ui
