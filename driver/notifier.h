// What the driver's operations say a person must see, without knowing how it
// is shown: the library connects it to the windows (driver/ui_notifier.h),
// tests may connect it to anything. The forms of the driver (its settings and
// report dialogs) open through it too, with the printer their handlers run
// exchanges on while they are shown.
#pragma once

#include <string>

namespace driver {

class Printer;

class Notifier {
  public:
    virtual ~Notifier() = default;

    // The platform's plain message box.
    virtual void Message(const std::string& text) = 0;
    // The suite's message dialog with its one OK button.
    virtual void Warning(const std::string& text) = 0;
    virtual void Error(const std::string& text) = 0;
    // The wait window, shown while the printer works on something long.
    virtual void ShowWait(const std::string& text) = 0;
    virtual void HideWait() = 0;
    // A form of the driver by its name (TfrmThermal_Opcje, TfrmRaporty), over
    // the printer (nullptr without a driver object).
    virtual void ShowForm(const char* formName, Printer* printer) = 0;
};

}  // namespace driver
