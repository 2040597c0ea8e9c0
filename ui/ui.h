// The one way drivers, manager and exporter show messages, dialogs, forms and
// the wait window. The backend is chosen by LEDGIX_UI (auto, gui, console);
// LEDGIX_UI_LOG and LEDGIX_UI_ANSWERS serve unattended runs and tests
// (console_backend.h, ui_log.h, scripted_answers.h, unattended_answer.h);
// LEDGIX_UI_PLUGIN names the windowing plugin (plugin_backend.h).
// Texts passed in are Windows-1250; they are shown and logged in UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

enum class MessageKind : uint8_t {
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirmation = 3,
    Custom = 4,
};

// Button masks: bit n is the button at position n (left-to-right order).
enum Button : uint16_t {
    Tak = 1u << 0,               // "&Tak", result 6
    Nie = 1u << 1,               // "&Nie", result 7
    OK = 1u << 2,                // "OK", result 1
    Anuluj = 1u << 3,            // "&Anuluj", result 2
    Przerwij = 1u << 4,          // "&Przerwij", result 3
    Ponow = 1u << 5,             // "P&onów", result 4
    Ignoruj = 1u << 6,           // "&Ignoruj", result 5
    Wszystkie = 1u << 7,         // "&Wszystkie", result 8
    NieDlaWszystkich = 1u << 8,  // "Nie dla wszystkich", result 9
    TakDlaWszystkich = 1u << 9,  // "Tak dla wszystkich", result 10
    Pomoc = 1u << 10,            // "Pomoc", result 0 (does not close)
};
using ButtonMask = uint16_t;

// Modal results.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Each library names itself once (for the log's "module" field).
void setModuleName(const std::string& name);

// The platform's plain message box (one OK button; result 1).
int showPlainMessage(const std::string& text, const std::string& caption = "");

int showMessageDialog(const std::string& message, MessageKind kind, ButtonMask buttons,
                      int helpContext = 0);
int showMessageDialogEx(const std::string& caption, const std::string& message, MessageKind kind,
                        ButtonMask buttons, ButtonMask defaultButtons, ButtonMask cancelButtons,
                        int helpContext = 0);

// Only one wait window per library. On an existing window showWaitWindow
// replaces only the text "Prosze czekac..." (Windows-1250), by a different
// one; setWaitText always replaces it and does nothing without a window.
void showWaitWindow(const std::string& text);
void showWaitWindow(const std::string& text, bool withProgressBar);
void setWaitText(const std::string& text);
void hideWaitWindow();
bool waitWindowShown();
std::string waitWindowText();

// Shows the wait window for a scope and hides it on every way out of it
// (return, early stop, exception), so nothing stays on screen.
class WaitWindowScope {
  public:
    explicit WaitWindowScope(const std::string& text) { showWaitWindow(text); }
    ~WaitWindowScope() { hideWaitWindow(); }
    WaitWindowScope(const WaitWindowScope&) = delete;
    WaitWindowScope& operator=(const WaitWindowScope&) = delete;
};

// Runs a form (form.h, form_view.h) modally and returns its modal result: a
// person works it in a window, or LEDGIX_UI_SCRIPT plays one (form_script.h);
// with neither (the console without a script, or a script whose next block is
// not this form's) it closes at once as cancelled (mrCancel) without its
// handlers running. An invalid description is reported and gives mrCancel.
class FormLogic;
struct FormDescription;
int runForm(const FormDescription& form, FormLogic& logic);

// A form known only by name, with no controls and no handlers.
int showForm(const std::string& formName);

}  // namespace ui
