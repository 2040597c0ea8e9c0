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

constexpr int kButtonCount = 11;
constexpr ButtonMask kAllButtons = (1u << kButtonCount) - 1;

const ButtonInfo& buttonAt(int position);
// A caption as displayed: '&' accelerator marks removed ("P&onów" -> "Ponów"),
// "&&" standing for one '&'.
std::string displayCaption(const char* caption);
// Buttons of the mask in position order.
std::vector<ButtonInfo> buttonsOf(ButtonMask buttons);
// Window caption of a kind (Windows-1250); Custom (and any value outside the
// table) gives the application title.
std::string kindCaption(MessageKind kind);
const char* kindName(MessageKind kind);  // "warning", "error", ...
// Position of the default and cancel button. The rules may name a button that
// is not shown (Ponow as default, OK as cancel); callers check buttons.
int defaultButtonPosition(ButtonMask buttons, ButtonMask defaultButtons);
int cancelButtonPosition(ButtonMask buttons, ButtonMask cancelButtons);

}  // namespace ui
