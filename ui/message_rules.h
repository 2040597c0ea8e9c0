// The message dialog's content rules, apart from any toolkit: captions, the
// buttons shown in order, the default and the cancel button.
#pragma once

#include <string>
#include <vector>

#include "ui/ui.h"

namespace ui {

struct ButtonInfo {
    int position;
    const char* componentName;  // "Tak", "Nie", ...
    const char* caption;        // Windows-1250, with '&' accelerator marks
    int modalResult;
};

const ButtonInfo& buttonAt(int position);
// Buttons of the mask in position order.
std::vector<ButtonInfo> buttonsOf(ButtonMask buttons);
// Window caption of a kind (Windows-1250); Custom gives the application title.
std::string kindCaption(MessageKind kind);
const char* kindName(MessageKind kind);  // "warning", "error", ...
// Position of the default and cancel button (-1 only if no rule matches).
int defaultButtonPosition(ButtonMask buttons, ButtonMask defaultButtons);
int cancelButtonPosition(ButtonMask buttons, ButtonMask cancelButtons);

}  // namespace ui
