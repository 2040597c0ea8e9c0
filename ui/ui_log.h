// LEDGIX_UI_LOG=<file>: every message, dialog, form and wait-window change
// appends one JSON line to the file, in any mode:
//   {"module": "sodrin", "kind": "error", "caption": "B\u0142\u0105d" (as UTF-8),
//    "text": "...", "buttons": ["OK"], "default": "OK", "cancel": "OK",
//    "result": 1}
//   {"module": "ledgix", "wait": "show"|"text"|"hide", "text": "..."}
// and the form lines of form_log.h. Texts are UTF-8. Button captions are the
// displayed ones: accelerator marks '&' removed ("Tak", "Pon\u00f3w");
// "default" and "cancel" name the buttons Enter and Escape press, null when
// the rules name a button that is not shown. The file is opened O_APPEND for each line
// and the line goes out in one write(), so lines of several libraries and
// processes never interleave. A log that cannot be written never fails the
// call; one note goes to standard error.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace ui {

inline constexpr const char* kLogVariable = "LEDGIX_UI_LOG";

void logDialog(const Dialog& dialog, int result);
// action: "show", "text" or "hide"; text in Windows-1250.
void logWait(const char* action, const std::string& text);

// For the other log writers: whether a log is asked for, and one whole line.
bool uiLogEnabled();
void appendLogLine(const std::string& line);

}  // namespace ui
