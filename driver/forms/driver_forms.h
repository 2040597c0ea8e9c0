// The driver's two dialogs by their form names, as the notifier opens them.
#pragma once

#include "driver/printer_profile.h"

namespace driver {
class Printer;
class Notifier;
}  // namespace driver

namespace driver::forms {

// Shows the dialog of that name (TfrmRaporty, TfrmThermal_Opcje) modally over
// the printer (nullptr without a driver object; the settings dialog then is
// not shown). False for a name that is not one of them.
bool showDriverForm(const char* formName, const PrinterProfile& profile, Printer* printer,
                    Notifier& notifier);

}  // namespace driver::forms
