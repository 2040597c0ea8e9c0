// The entry point of ledgix-ui-qt.so. The system maps this module once per
// process however many suite libraries load it, so its state (the
// application object, the wait window, the caption cache) is the process's.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "contract/export.h"
#include "ui/gui_plugin.h"
#include "ui/qt/application.h"
#include "ui/qt/form_widgets.h"
#include "ui/qt/message_box.h"
#include "ui/qt/wait_box.h"

namespace {

// Nothing thrown may cross into the C callers.
template <typename F, typename R>
R guarded(F&& body, R failed) noexcept {
    // Catches everything, prints what is known to stderr, and returns the failure value the caller
    // chose: for example 2 for showDialog and null for getText.
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ledgix ui: the Qt window failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ledgix ui: the Qt window failed\n");
    }
    return failed;
}

int showDialog(const LedgixUiDialog* dialog) {
    // The dialog pointer is dereferenced unchecked, so it must not be null; a failure reads as
    // result 2, the same as the close box.
    return guarded([&] { return ledgix_qt::showMessageBox(*dialog); }, 2);
}

void showWaitWindow(const char* text, int withProgressBar) {
    guarded(
        [&] {
            // A null text becomes empty, because the std::string parameter cannot be built from
            // null.
            ledgix_qt::waitBox().show(text != nullptr ? text : "", withProgressBar != 0);
            return 0;
        },
        0);
}

void setWaitText(const char* text) {
    guarded(
        [&] {
            ledgix_qt::waitBox().setText(text != nullptr ? text : "");
            return 0;
        },
        0);
}

void hideWaitWindow() {
    guarded(
        [] {
            ledgix_qt::waitBox().hide();
            return 0;
        },
        0);
}

// Null on failure, so the host sees no form handle.
LedgixUiFormHandle* createForm(const LedgixUiForm* form) {
    return guarded([&] { return ledgix_qt::createForm(*form); },
                   static_cast<LedgixUiFormHandle*>(nullptr));
}

const char* getText(LedgixUiFormHandle* form, const char* control, int property) {
    // Null here means failure, since the caller cannot tell an exception apart from a missing
    // text.
    return guarded([&] { return ledgix_qt::getText(form, control, property); },
                   static_cast<const char*>(nullptr));
}

int setText(LedgixUiFormHandle* form, const char* control, int property, const char* value) {
    // Each int-returning form call gives -1 when an exception escapes the Qt side.
    return guarded([&] { return ledgix_qt::setText(form, control, property, value); }, -1);
}

int getValue(LedgixUiFormHandle* form, const char* control, int property, int* value) {
    return guarded([&] { return ledgix_qt::getValue(form, control, property, value); }, -1);
}

int setValue(LedgixUiFormHandle* form, const char* control, int property, int value) {
    return guarded([&] { return ledgix_qt::setValue(form, control, property, value); }, -1);
}

int getItemCount(LedgixUiFormHandle* form, const char* control) {
    return guarded([&] { return ledgix_qt::getItemCount(form, control); }, -1);
}

const char* getItem(LedgixUiFormHandle* form, const char* control, int index) {
    return guarded([&] { return ledgix_qt::getItem(form, control, index); },
                   static_cast<const char*>(nullptr));
}

int setItems(LedgixUiFormHandle* form, const char* control, const char* const* items, int count) {
    return guarded([&] { return ledgix_qt::setItems(form, control, items, count); }, -1);
}

int runForm(LedgixUiFormHandle* form, LedgixUiActionCallback callback, void* context) {
    return guarded([&] { return ledgix_qt::runForm(form, callback, context); }, -1);
}

// Void calls return a dummy 0 only so that guarded's return type can be deduced.
void closeForm(LedgixUiFormHandle* form, int modalResult) {
    guarded(
        [&] {
            ledgix_qt::closeForm(form, modalResult);
            return 0;
        },
        0);
}

void destroyForm(LedgixUiFormHandle* form) {
    guarded(
        [&] {
            ledgix_qt::destroyForm(form);
            return 0;
        },
        0);
}

// The table handed to the host: the ABI number first, then the function pointers in the order of
// LedgixUiPlugin's fields; the third slot is null.
const LedgixUiPlugin kPlugin = {LEDGIX_UI_PLUGIN_ABI,
                                showDialog,
                                nullptr,
                                showWaitWindow,
                                setWaitText,
                                hideWaitWindow,
                                createForm,
                                getText,
                                setText,
                                getValue,
                                setValue,
                                getItemCount,
                                getItem,
                                setItems,
                                runForm,
                                closeForm,
                                destroyForm};

const LedgixUiPlugin* start() noexcept {
    const std::string why =
        guarded([] { return ledgix_qt::startApplication(); }, std::string("Qt could not start"));
    if (why.empty()) return &kPlugin;
    // Said once per process: the module is mapped once.
    std::fprintf(stderr, "ledgix ui: no Qt windows (%s); using the console\n", why.c_str());
    // Null tells the caller there are no Qt windows; the message says the console is used instead.
    return nullptr;
}

}  // namespace

DF_EXPORT const LedgixUiPlugin* ledgixUiPlugin() {
    // A function-local static: start() runs on the first call only, and every later call returns
    // the same table, or the same null, without trying again.
    static const LedgixUiPlugin* plugin = start();
    return plugin;
}
