// The message dialog drawn with Qt: the style's standard icon, the system's
// message font, and the sizes the shared computation gives from that font.
#pragma once

#include "ui/gui_plugin.h"

namespace ledgix_qt {

// Modal; the modal result of the button pressed (2 for the close box).
int showMessageBox(const LedgixUiDialog& dialog);

}  // namespace ledgix_qt
