// One showing of a form: runs its handlers for what a person (or the script
// playing one) does, keeps the rules every backend shares (the events each
// action fires, Enter and Escape, a button's modal result, a handler's error
// shown as a message) and writes the form lines of the UI log.
#pragma once

#include <memory>
#include <string>

#include "ui/form_script.h"
#include "ui/form_view.h"

namespace ui {

class Backend;

struct PersonAction {
    enum class Kind : uint8_t { Select, Set, Check, Click, Key, Close };
    Kind kind = Kind::Click;
    std::string control;  // "form" or empty for the form itself (keys)
    Key key = Key::Enter;
    bool changed = true;      // Check: whether the box changed (no event otherwise)
    std::string description;  // UTF-8, as the log shows it: "click btnOk"
};

class FormSession {
  public:
    FormSession(const FormDescription& form, FormLogic& logic, FormControls& controls,
                Backend* backend = nullptr);

    FormView& view() { return view_; }
    // The form appears: its shown handler runs, then the "shown" line.
    void start();
    // A person did something; their change is already in the controls.
    void perform(const PersonAction& action);
    // A script line a person could not do: not done; said in the log.
    void refuse(const std::string& description, const std::string& reason);
    // Plays one script line: checks it could be done, does it, performs it.
    void play(const ScriptLine& line);
    // The "closed" line (once the form is closed); `shown`: whether the form
    // was seen at all (the console says so).
    void logClosed(bool shown = true);

    // Whether a person can reach the control now: it and every control around
    // it visible and enabled, on the chosen page of each page control. The
    // reason goes to `why` when not.
    bool reachable(const std::string& control, std::string* why = nullptr) const;

  private:
    void pressButton(const std::string& control);
    void dispatch(const PersonAction& action);
    void handlerFailed(const std::string& cp1250Text);
    void note(const std::string& utf8);

    const FormDescription& form_;
    FormLogic& logic_;
    FormView view_;
    Backend* backend_;
};

// Runs a form on the active backend (see ui.h runForm).
int runFormOn(Backend& backend, const FormDescription& form, FormLogic& logic);

}  // namespace ui
