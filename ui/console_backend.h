// The console backend: no window is ever opened. Messages go to standard
// error in UTF-8; dialogs are answered without a person (unattended_answer.h,
// scripted_answers.h, form_script.h); a form keeps its controls in memory and
// is played by LEDGIX_UI_SCRIPT, or closes at once as cancelled.
#pragma once

#include "ui/backend.h"

namespace ui {

class ConsoleBackend final : public Backend {
  public:
    int showDialog(const Dialog& dialog) override;
    void waitWindowShown(const std::string& text, bool withProgressBar) override;
    void waitTextChanged(const std::string& text) override;
    void waitWindowHidden() override;
    std::unique_ptr<FormControls> createForm(const FormDescription& form) override;
    bool canRunForPerson(const FormControls&) override { return false; }
    void runForPerson(FormControls&, FormSession&) override {}
    void formNote(const std::string& formName, const std::string& utf8) override;
    void formNotShown(const std::string& formName, const std::string& why) override;
};

ConsoleBackend& consoleBackend();

}  // namespace ui
