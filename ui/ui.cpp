// The facade: builds what is shown, hands it to the active backend and logs
// it. No exception leaves these functions: the callers sit behind C exports.
#include "ui/ui.h"

#include "platform/code_page.h"
#include "ui/backend.h"
#include "ui/dialog.h"
#include "ui/form_session.h"
#include "ui/stderr_output.h"
#include "ui/ui_log.h"
#include "ui/wait_window.h"

namespace ui {
namespace {

// Never throws: building or writing the note may fail, and that failure is dropped because this is
// already an error path.
void reportFailure(const char* what) noexcept {
    try {
        writeToStderr(std::string("ledgix ui: ") + what + " failed\n");
    } catch (...) {
    }
}

// Logged after the backend returns, so the log carries the result that was chosen.
int show(const Dialog& dialog) {
    const int result = activeBackend().showDialog(dialog);
    logDialog(dialog, result);
    return result;
}

}  // namespace

int showPlainMessage(const std::string& text, const std::string& caption) {
    try {
        return show(plainMessage(text, caption));
    } catch (...) {
        reportFailure("a message box");
        // A failed plain message counts as acknowledged with mrOk, while a failed message dialog
        // gives mrCancel.
        return mrOk;
    }
}

int showMessageDialog(const std::string& message, MessageKind kind, ButtonMask buttons,
                      int helpContext) {
    // An empty caption, and masks of 0 for the default and cancel buttons.
    return showMessageDialogEx("", message, kind, buttons, 0, 0, helpContext);
}

int showMessageDialogEx(const std::string& caption, const std::string& message, MessageKind kind,
                        ButtonMask buttons, ButtonMask defaultButtons, ButtonMask cancelButtons,
                        int helpContext) {
    try {
        return show(messageDialog(caption, message, kind, buttons, defaultButtons, cancelButtons,
                                  helpContext));
    } catch (...) {
        reportFailure("a message dialog");
        return mrCancel;
    }
}

void showWaitWindow(const std::string& text) {
    showWaitWindow(text, false);
}

void showWaitWindow(const std::string& text, bool withProgressBar) {
    try {
        auto& state = waitWindowState();
        // The state decides what reaches the backend: a first show opens the window, a show while
        // shown changes only its text, and None sends nothing.
        switch (state.show(text)) {
            case WaitWindowState::Change::Shown:
                // withProgressBar matters only here; a later show asking for a bar still sends
                // just the text.
                activeBackend().waitWindowShown(text, withProgressBar);
                logWait("show", text);
                break;
            case WaitWindowState::Change::TextChanged:
                activeBackend().waitTextChanged(text);
                logWait("text", text);
                break;
            case WaitWindowState::Change::None:
                break;
        }
    } catch (...) {
        reportFailure("the wait window");
    }
}

void setWaitText(const std::string& text) {
    try {
        // false means there is nothing new for the backend, so nothing is sent or logged.
        if (!waitWindowState().setText(text)) return;
        activeBackend().waitTextChanged(text);
        logWait("text", text);
    } catch (...) {
        reportFailure("the wait window");
    }
}

void hideWaitWindow() {
    try {
        auto& state = waitWindowState();
        if (!state.shown()) return;
        // Copied before hide() so the log can name the text that was shown.
        const std::string text = state.text();
        state.hide();
        activeBackend().waitWindowHidden();
        logWait("hide", text);
    } catch (...) {
        reportFailure("the wait window");
    }
}

bool waitWindowShown() {
    return waitWindowState().shown();
}

std::string waitWindowText() {
    return waitWindowState().text();
}

int runForm(const FormDescription& form, FormLogic& logic) {
    try {
        // A faulty description never reaches the backend: its name and fault are converted from
        // CP1250 to UTF-8 for the note, and the result is mrCancel.
        const std::string fault = descriptionFault(form);
        if (!fault.empty()) {
            writeToStderr("ledgix ui: form " + platform::cp1250ToUtf8(form.name) +
                          " not shown: " + platform::cp1250ToUtf8(fault) + "\n");
            return mrCancel;
        }
        return runFormOn(activeBackend(), form, logic);
    } catch (...) {
        reportFailure("a form");
        return mrCancel;
    }
}

int showForm(const std::string& formName) {
    FormDescription form;
    form.name = formName;
    // An empty FormLogic: the form runs with no handlers for its actions.
    FormLogic noHandlers;
    return runForm(form, noHandlers);
}

}  // namespace ui
