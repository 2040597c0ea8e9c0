// LEDGIX_UI chooses the backend: "auto" (the default, and any unknown value)
// opens windows when a display is available (DISPLAY or WAYLAND_DISPLAY),
// "gui" always asks for windows, "console" never opens one (letter case
// does not matter). When windows are
// asked for but no windowing plugin can be loaded, the console backend serves
// (with one note on standard error when "gui" was asked for explicitly).
#pragma once

namespace ui {

enum class UiMode { Auto, Gui, Console };

inline constexpr const char* kModeVariable = "LEDGIX_UI";

UiMode uiModeFromEnvironment();
bool displayAvailable();
// Whether the mode, with the current environment, asks for windows.
bool wantsWindows(UiMode mode);

}  // namespace ui
