// The notifier of the driver libraries: messages, dialogs, the wait window
// and forms through the suite's UI facade. The one place in driver/ that
// knows the UI.
#pragma once

#include "driver/notifier.h"
#include "driver/printer_profile.h"

namespace driver {

// Names the library in what the UI shows and logs ("sodrin", "kavrel").
void setUiModuleName(const char* moduleName);

class UiNotifier : public Notifier {
  public:
    // profile: whose dialogs ShowForm opens when there is no printer to ask.
    explicit UiNotifier(const PrinterProfile* profile = nullptr) : profile_(profile) {}

    void Message(const std::string& text) override;
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;
    void ShowWait(const std::string& text) override;
    void HideWait() override;
    void ShowForm(const char* formName, Printer* printer) override;

  private:
    const PrinterProfile* profile_;
};

}  // namespace driver
