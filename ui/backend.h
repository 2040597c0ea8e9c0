// A UI backend displays what the facade decided: dialogs, forms and the wait
// window. The facade keeps the rules (content, default buttons, the wait
// window's text rule) and the log; a backend only shows and answers.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace ui {

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows the dialog modally; returns its modal result.
    virtual int showDialog(const Dialog& dialog) = 0;
    // Opens a named form modally; returns its modal result.
    virtual int showForm(const std::string& formName) = 0;
    // The wait window appeared, changed its text, or closed (texts Windows-1250).
    virtual void waitWindowShown(const std::string& text, bool withProgressBar) = 0;
    virtual void waitTextChanged(const std::string& text) = 0;
    virtual void waitWindowHidden() = 0;
};

// The backend LEDGIX_UI asks for, looked up at each call.
Backend& activeBackend();

}  // namespace ui
