// Stands in for the windowing plugin: records each call as one line and
// answers a dialog with 40 + the index of its default button.
#include <string>

#include "contract/export.h"
#include "ui/gui_plugin.h"

namespace {

std::string calls;

std::string orNull(const char* s) {
    return s == nullptr ? "(null)" : s;
}

int showDialog(const LedgixUiDialog* d) {
    calls += "dialog module=" + orNull(d->module) + " kind=" + std::to_string(d->kind) +
             " caption=" + orNull(d->caption) + " text=" + orNull(d->text) + " buttons=";
    for (int i = 0; i < d->buttonCount; ++i) {
        calls += i ? "," : "";
        calls += orNull(d->buttons[i].name) + ":" + orNull(d->buttons[i].caption) + ":" +
                 std::to_string(d->buttons[i].modalResult);
    }
    calls += " default=" + std::to_string(d->defaultIndex) +
             " cancel=" + std::to_string(d->cancelIndex) +
             " help=" + std::to_string(d->helpContext) + "\n";
    return 40 + d->defaultIndex;
}

int showForm(const char* module, const char* name) {
    calls += "form module=" + orNull(module) + " name=" + orNull(name) + "\n";
    return 1;
}

void showWaitWindow(const char* text, int withProgressBar) {
    calls += "wait show " + orNull(text) + " bar=" + std::to_string(withProgressBar) + "\n";
}

void setWaitText(const char* text) {
    calls += "wait text " + orNull(text) + "\n";
}

void hideWaitWindow() {
    calls += "wait hide\n";
}

const LedgixUiPlugin plugin = {LEDGIX_UI_PLUGIN_ABI, showDialog,  showForm,
                               showWaitWindow,       setWaitText, hideWaitWindow};

}  // namespace

DF_EXPORT const LedgixUiPlugin* ledgixUiPlugin() {
    return &plugin;
}

// For the tests: the calls recorded since the last look, then forgotten.
DF_EXPORT const char* fakePluginTakeCalls() {
    static std::string taken;
    taken = calls;
    calls.clear();
    return taken.c_str();
}
