// One message dialog as the facade hands it to a backend: everything about
// its content is decided here, so backends only display it and take an answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/message_rules.h"
#include "ui/ui.h"

namespace ui {

// The message kinds, plus the platform's plain message box.
enum class DialogKind : uint8_t {
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirmation = 3,
    Custom = 4,
    Plain = 5,
};

struct Dialog {
    DialogKind kind = DialogKind::Plain;
    std::string caption;              // Windows-1250, the window caption
    std::string text;                 // Windows-1250
    std::vector<ButtonInfo> buttons;  // shown, in position order
    int defaultPosition = -1;         // by the rules; the button may not be shown
    int cancelPosition = -1;
    int helpContext = 0;
};

// The message dialog: caption of the kind unless an explicit one is given.
Dialog messageDialog(const std::string& caption, const std::string& message, MessageKind kind,
                     ButtonMask buttons, ButtonMask defaultButtons, ButtonMask cancelButtons,
                     int helpContext);
// The plain message box: one OK button; the application's title as caption
// unless one is given.
Dialog plainMessage(const std::string& text, const std::string& caption);

// "warning", "error", "information", "confirmation", "custom", "plain".
const char* dialogKindName(DialogKind kind);
// The shown button at a position, or nullptr.
const ButtonInfo* shownButton(const Dialog& dialog, int position);
// Its index among the shown buttons (as a view lays them out), or -1.
int shownIndex(const Dialog& dialog, int position);

}  // namespace ui
