// LEDGIX_UI_ANSWERS: the modal results that answer dialogs in console mode,
// separated by commas and taken in order, once per process.
//
// Every suite library carries its own copy of this code, so the position
// cannot live in a static variable: the variable itself is rewritten to the
// values that remain (and removed when none remain). Like every UI call this
// runs on the host's thread only.
#pragma once

#include <optional>
#include <string>

namespace ui {

inline constexpr const char* kAnswersVariable = "LEDGIX_UI_ANSWERS";

// Takes the next value (unparsed; may be empty); nullopt when none remain.
std::optional<std::string> takeScriptedAnswer();
// The same for any variable holding comma-separated values (the form
// script's queued answers use it too).
std::optional<std::string> takeNextValue(const char* variable);

}  // namespace ui
