#include "driver/ui_notifier.h"

#include "driver/forms/driver_forms.h"
#include "driver/printer.h"
#include "ui/ui.h"

namespace driver {

void setUiModuleName(const char* moduleName) {
    ui::setModuleName(moduleName);
}

void UiNotifier::Message(const std::string& text) {
    ui::showPlainMessage(text);
}

void UiNotifier::Warning(const std::string& text) {
    ui::showMessageDialog(text, ui::MessageKind::Warning, ui::OK);
}

void UiNotifier::Error(const std::string& text) {
    ui::showMessageDialog(text, ui::MessageKind::Error, ui::OK);
}

void UiNotifier::ShowWait(const std::string& text) {
    ui::showWaitWindow(text);
}

void UiNotifier::HideWait() {
    ui::hideWaitWindow();
}

// The driver's dialogs run their handlers over the printer; another name is
// shown as a form without controls.
void UiNotifier::ShowForm(const char* formName, Printer* printer) {
    const PrinterProfile* profile = printer ? &printer->Session().Profile() : profile_;
    if (profile == nullptr || !forms::showDriverForm(formName, *profile, printer, *this))
        ui::showForm(formName);
}

}  // namespace driver
