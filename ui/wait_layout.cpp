/*
 * Computes the wait window's client size, text panel and progress-bar rectangle, and its
 * horizontal place on the screen.
 */
#include "ui/wait_layout.h"

#include <cstdlib>

namespace ui {

void WaitWindowGeometry::addProgressBar(int lineHeight) {
    bar_ = true;
    client_.height += kBarHeight;
    fit(0, lineHeight);
}

void WaitWindowGeometry::fit(int textWidth, int lineHeight) {
    // The initial label is 216 wide (220 − 4); a text 300 wide widens the client to 332, and one
    // 400 or wider wraps at 432 with height lineHeight + 94.
    if (textWidth > labelWidth()) {
        if (textWidth >= kWrapFrom) {
            client_.width = kWrapWidth;
            wordWrap_ = true;
            client_.height = lineHeight + kBaseHeight;
        } else {
            client_.width = textWidth + 32;
        }
    }
    // The background panel fills the window; the text panel sits 4 inside it.
    panel_ = {4, 4, client_.width - 8, client_.height - 8};
}

Rect WaitWindowGeometry::progressBar() const {
    if (!bar_) return {};
    return {2, panel_.height - 2 - kBarHeight, panel_.width - 4, kBarHeight};
}

int centredLeft(int screenWidth, int windowWidth) {
    return (screenWidth - windowWidth) / 2;
}

std::optional<int> recentredLeft(int screenWidth, int windowWidth, int currentLeft) {
    const int x = centredLeft(screenWidth, windowWidth);
    // A shift of 10 pixels or less leaves the window where it is.
    if (std::abs(x - currentLeft) > 10) return x;
    return std::nullopt;
}

}  // namespace ui
