// A UI backend displays what the facade decided: dialogs, forms and the wait
// window. The facade keeps the rules (content, default buttons, the wait
// window's text rule, what a form's actions fire) and the log; a backend only
// shows and answers.
#pragma once

#include <memory>
#include <string>

#include "ui/dialog.h"
#include "ui/form_view.h"

namespace ui {

class FormSession;

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows the dialog modally; returns its modal result.
    virtual int showDialog(const Dialog& dialog) = 0;
    // The wait window appeared, changed its text, or closed (texts Windows-1250).
    virtual void waitWindowShown(const std::string& text, bool withProgressBar) = 0;
    virtual void waitTextChanged(const std::string& text) = 0;
    virtual void waitWindowHidden() = 0;

    // A form's controls as this backend keeps them.
    virtual std::unique_ptr<FormControls> createForm(const FormDescription& form) = 0;
    // Whether a person can work these controls (a window can show them).
    virtual bool canRunForPerson(const FormControls& controls) = 0;
    // Lets a person work the form, reporting each action to the session,
    // until the form is closed.
    virtual void runForPerson(FormControls& controls, FormSession& session) = 0;
    // What a form did, for a backend that tells someone (the console): UTF-8.
    virtual void formNote(const std::string& /*formName*/, const std::string& /*utf8*/) {}
    // The form closed at once as cancelled: no script block, or no person.
    virtual void formNotShown(const std::string& /*formName*/, const std::string& /*why*/) {}
};

// The backend LEDGIX_UI asks for, looked up at each call.
Backend& activeBackend();

}  // namespace ui
