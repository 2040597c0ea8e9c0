#include "driver/ui_notifier.h"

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

// The forms do not run exchanges yet: they are shown by name.
void UiNotifier::ShowForm(const char* formName, Printer*) {
    ui::showForm(formName);
}

}  // namespace driver
