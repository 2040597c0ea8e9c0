// The gradient progress bar of the wait window: its properties with their
// setters' rules, and its painting into a pixel buffer. The view only copies
// the buffer to the screen and draws the percent text where this says.
//
// Colours are the suite's 32-bit values: low byte red, then green, then blue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/colour.h"
#include "ui/message_layout.h"

namespace ui {

struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<Colour> pixels;  // row by row

    PixelBuffer(int w, int h, Colour fill)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Colour at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels outside the buffer are left alone (as drawing clips them).
    void set(int x, int y, Colour c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y) * width + x] = c;
    }
    // [x1, x2) x [y1, y2), clipped.
    void fill(int x1, int y1, int x2, int y2, Colour c) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) set(x, y, c);
    }
};

// The colours the platform gives the bevels' edges.
struct BevelColours {
    Colour shadow = rgb(128, 128, 128);
    Colour highlight = rgb(255, 255, 255);
};

// The percent text and where it goes.
struct PercentText {
    std::string text;     // "50%"
    bool turned = false;  // drawn turned by 270 degrees (the vertical rule)
    int x = 0, y = 0;     // the turned text's origin; otherwise the top left
    std::string face;     // the face to draw it in
};

class ProgressBar {
  public:
    enum class Style : uint8_t { Vertical = 0, Horizontal = 1 };
    enum class BevelStyle : uint8_t { Lowered = 0, Raised = 1, None = 2 };

    // A new bar: 150 x 16.
    ProgressBar() = default;

    // Each setter follows the bar's rule and says whether the bar repaints.
    bool setPosition(int32_t value);
    bool setMaxValue(int32_t value);
    bool setBevelWidth(int value);
    bool setStyle(Style value);
    bool setBevelStyle(BevelStyle value);
    bool setBackColor(Colour value);
    bool setShowPercent(bool value);
    bool setStartColour(Colour value);
    bool setEndColour(Colour value);
    bool setColourCount(int value);  // 1..255; kept, drawing does not use it
    void setStep(int32_t value) { step_ = value; }
    bool advanceByStep() { return setPosition(position_ + step_); }
    void setSize(int width, int height);

    int32_t position() const { return position_; }
    int32_t maxValue() const { return maxValue_; }
    int bevelWidth() const { return bevelWidth_; }
    int32_t step() const { return step_; }
    int colourCount() const { return colourCount_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Style style() const { return style_; }

    // The filled length: mulDiv(position, width or height, maxValue).
    int filledLength() const;
    // The gradient's colour of line i (0 .. filledLength()).
    Colour gradientColour(int i) const;
    // The inner area, inside the bevel (inside one pixel with no bevel).
    Rect innerArea() const;
    // The whole control painted: bevel, gradient, remainder.
    PixelBuffer render(const BevelColours& colours = {}) const;
    // The percent text (empty when not shown) for a text measured as
    // textSize in the bar's font; the vertical rule picks the face from the
    // sorted TrueType faces when the font's is not one of them.
    PercentText percentText(Size textSize, const std::string& fontFace,
                            const std::vector<std::string>& trueTypeFaces) const;
    std::string percentLabel() const;

  private:
    Style style_ = Style::Horizontal;
    BevelStyle bevelStyle_ = BevelStyle::Lowered;
    int bevelWidth_ = 1;
    Colour start_ = rgb(255, 255, 255);
    Colour end_ = 0x804000;  // blue 128, green 64, red 0
    int colourCount_ = 255;
    int32_t position_ = 0;
    int32_t maxValue_ = 100;
    int32_t step_ = 1;
    bool showPercent_ = true;
    Colour back_ = rgb(212, 208, 200);  // a button face, until the view sets the system's
    int width_ = 150, height_ = 16;
};

// Rounded to the nearest integer, halves to even (the vertical text's origin).
int roundHalfEven(double value);

}  // namespace ui
