// The console backend: no window is ever opened. Messages go to standard
// error in UTF-8; dialogs are answered without a person (unattended_answer.h,
// scripted_answers.h); a form closes at once as cancelled.
#pragma once

#include "ui/backend.h"

namespace ui {

class ConsoleBackend final : public Backend {
  public:
    int showDialog(const Dialog& dialog) override;
    int showForm(const std::string& formName) override;
    void waitWindowShown(const std::string& text, bool withProgressBar) override;
    void waitTextChanged(const std::string& text) override;
    void waitWindowHidden() override;
};

ConsoleBackend& consoleBackend();

}  // namespace ui
