// The wait window's size and place, from what the view measures: the text's
// width and one line's height in the label's font, and the screen's width.
// The window is borderless, so its size is its client size.
#pragma once

#include <optional>

#include "ui/message_layout.h"

namespace ui {

class WaitWindowGeometry {
  public:
    static constexpr int kBaseWidth = 294;
    static constexpr int kBaseHeight = 94;  // kept for a wrapping text
    static constexpr int kWrapFrom = 400;   // a text this wide or wider wraps
    static constexpr int kWrapWidth = 432;
    static constexpr int kBarHeight = 16;

    // The window as its resource lays it out: 294 x 94, the text panel at
    // 39,13 sized 220 x 68.
    WaitWindowGeometry() = default;

    // The progress bar below the text: the window grows by the bar's height,
    // then fits its (still empty) text.
    void addProgressBar(int lineHeight);
    // Fits the window to a text `textWidth` wide; it only grows.
    void fit(int textWidth, int lineHeight);

    Size client() const { return client_; }
    bool wordWrap() const { return wordWrap_; }
    Rect textPanel() const { return panel_; }
    // The label fills the panel inside its two one-pixel bevels.
    int labelWidth() const { return panel_.width - 4; }
    // The bar along the bottom of the panel, inside its bevels.
    Rect progressBar() const;

  private:
    Size client_{kBaseWidth, kBaseHeight};
    Rect panel_{39, 13, 220, 68};
    bool wordWrap_ = false;
    bool bar_ = false;
};

// Where a window `windowWidth` wide is centred on the screen: (screen −
// window) / 2, rounded toward zero.
int centredLeft(int screenWidth, int windowWidth);
// After a text change: the new left edge when the centred one is more than
// 10 pixels away from the current one; nullopt when the window stays.
std::optional<int> recentredLeft(int screenWidth, int windowWidth, int currentLeft);

}  // namespace ui
