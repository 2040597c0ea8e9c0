// The notifier of the driver libraries: messages, dialogs, the wait window
// and forms through the suite's UI facade. The one place in driver/ that
// knows the UI.
#pragma once

#include "driver/notifier.h"

namespace driver {

// Names the library in what the UI shows and logs ("sodrin", "kavrel").
void setUiModuleName(const char* moduleName);

class UiNotifier : public Notifier {
  public:
    void Message(const std::string& text) override;
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;
    void ShowWait(const std::string& text) override;
    void HideWait() override;
    void ShowForm(const char* formName, Printer* printer) override;
};

}  // namespace driver
