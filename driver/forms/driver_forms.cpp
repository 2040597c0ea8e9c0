/*
 * Opens one of the driver's two dialogs, matching the form name exactly. Returns true for either
 * known name, even when the settings dialog is skipped for a missing printer, and false for any
 * other name.
 */
#include "driver/forms/driver_forms.h"

#include <cstring>

#include "driver/forms/report_dialog.h"
#include "driver/forms/settings_dialog.h"

namespace driver::forms {

bool showDriverForm(const char* formName, const PrinterProfile& profile, Printer* printer,
                    Notifier& notifier) {
    if (std::strcmp(formName, kReportDialog) == 0) {
        showReportDialog(profile, printer, notifier);
        return true;
    }
    if (std::strcmp(formName, kSettingsDialog) == 0) {
        if (printer != nullptr) showSettingsDialog(profile, *printer, notifier);
        return true;
    }
    return false;
}

}  // namespace driver::forms
