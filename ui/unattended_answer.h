// How a dialog is answered when nobody is there to answer it (console mode).
//
// Without a scripted value the dialog takes its default button. When that
// button is not shown or does not close the dialog (Pomoc), the cancel button
// answers, as Escape would; failing that the first shown button that closes
// the dialog; a dialog with no such button (none, or Pomoc alone) is closed
// through its window's close box: mrCancel.
//
// A scripted value is a decimal modal result and is taken as given, even when
// no shown button carries it: tests script answers deliberately. An empty
// value lets the dialog take its default answer. A value that is not a number
// does the same, with a warning; either way it uses up its place, so later
// values keep theirs.
#pragma once

#include <optional>
#include <string>

#include "ui/dialog.h"

namespace ui {

struct UnattendedAnswer {
    int result = mrCancel;
    std::string how;      // how it was chosen, for the console ("default button", ...)
    std::string warning;  // set when a scripted value could not be used
};

UnattendedAnswer defaultAnswer(const Dialog& dialog);
// The answer for the next scripted value; nullopt when none remains.
UnattendedAnswer unattendedAnswer(const Dialog& dialog, const std::optional<std::string>& scripted);
// The answer when nobody is asked: the form script's next `answer N`, else
// the next LEDGIX_UI_ANSWERS value, else the default answer. Takes what it
// uses.
UnattendedAnswer answerWithoutAPerson(const Dialog& dialog);

}  // namespace ui
