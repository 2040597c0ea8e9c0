/*
 * Implements the bar's setters, each of which returns whether the bar must repaint, and the bar's
 * painting. filledLength scales the position to the bar's width or height with mulDiv, and
 * gradientColour, render and percentLabel all build on it. render draws the bevel frames onto the
 * surface, draws the gradient and the remainder into a separate bitmap, and copies only the inner
 * area back. percentText places the label, turning it on a vertical bar when it is too wide.
 */
#include "ui/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/mul_div.h"

namespace ui {
namespace {

// Byte k of a colour: 0 is red, 1 green, 2 blue.
int byteOf(Colour c, int k) {
    return static_cast<int>((c >> (8 * k)) & 0xFF);
}

}  // namespace

// With ties going to even, 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: to even
}

bool ProgressBar::setPosition(int32_t value) {
    // An unchanged or negative value is refused with no repaint. A value above the maximum is
    // clamped: with a maximum of 100, setPosition(150) stores 100 and returns true.
    if (value == position_ || value < 0) return false;
    position_ = std::min(value, maxValue_);
    return true;
}

// Lowering the maximum below the position pulls the position down with it: a position of 80 with
// the maximum set to 50 leaves the position at 50.
bool ProgressBar::setMaxValue(int32_t value) {
    if (value == maxValue_) return false;
    maxValue_ = value;
    if (maxValue_ < position_) position_ = maxValue_;
    return true;
}

bool ProgressBar::setBevelWidth(int value) {
    if (value == bevelWidth_) return false;
    // A width is kept only when it is 1..10 and both bevels leave 4 pixels across. On the default
    // 150 x 16 bar the largest is 6, since 2 * 6 <= 16 - 4.
    if (value >= 1 && value <= 10 && 2 * value <= height_ - 4 && 2 * value <= width_ - 4)
        bevelWidth_ = value;
    return true;  // repainted either way
}

bool ProgressBar::setStyle(Style value) {
    if (value == style_) return false;
    style_ = value;
    return true;
}

bool ProgressBar::setBevelStyle(BevelStyle value) {
    if (value == bevelStyle_) return false;
    bevelStyle_ = value;
    return true;
}

bool ProgressBar::setBackColor(Colour value) {
    if (value == back_) return false;
    back_ = value;
    return true;
}

bool ProgressBar::setShowPercent(bool value) {
    if (value == showPercent_) return false;
    showPercent_ = value;
    return true;
}

bool ProgressBar::setStartColour(Colour value) {
    if (value == start_) return false;
    start_ = value;
    return true;
}

bool ProgressBar::setEndColour(Colour value) {
    if (value == end_) return false;
    end_ = value;
    return true;
}

bool ProgressBar::setColourCount(int value) {
    // An out-of-range value is refused; an equal value still counts as a change.
    if (value < 1 || value > 255) return false;
    colourCount_ = value;
    return true;
}

// Sizes are stored as given, and no repaint is reported.
void ProgressBar::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

int ProgressBar::filledLength() const {
    // On the default 150-pixel width, position 33 of 100 gives 4950 / 100 = 49.5, which rounds
    // away from zero to 50.
    return mulDiv(position_, style_ == Style::Horizontal ? width_ : height_, maxValue_);
}

Colour ProgressBar::gradientColour(int i) const {
    // Only the three low bytes of the start colour count (a system colour's
    // index byte is not resolved); the differences are signed, per byte.
    const int t = mulDiv(255, i, filledLength());
    Colour c = 0;
    for (int k = 0; k < 3; ++k) {
        const int startByte = byteOf(start_, k);
        const int difference = byteOf(end_, k) - startByte;
        // With a white start and the default end's red byte 0, the difference is -255, so at t =
        // 128 the byte is 255 + mulDiv(128, -255, 255) = 255 - 128 = 127.
        const int value = (startByte + mulDiv(t, difference, 255)) & 0xFF;  // modulo 256
        c |= static_cast<Colour>(value) << (8 * k);
    }
    return c;
}

Rect ProgressBar::innerArea() const {
    // Even without a bevel the inner area keeps a one-pixel margin; on the default 150 x 16 bar
    // with width 1 it is {1, 1, 148, 14}.
    const int b = bevelStyle_ == BevelStyle::None ? 1 : bevelWidth_;
    return {b, b, width_ - 2 * b, height_ - 2 * b};
}

PixelBuffer ProgressBar::render(const BevelColours& colours) const {
    PixelBuffer surface(width_, height_, back_);
    // Bevel: nested one-pixel frames; top and left in one colour, bottom and
    // right in the other.
    if (bevelStyle_ != BevelStyle::None) {
        const bool lowered = bevelStyle_ == BevelStyle::Lowered;
        const Colour topLeft = lowered ? colours.shadow : colours.highlight;
        const Colour bottomRight = lowered ? colours.highlight : colours.shadow;
        // Ring i is inset by i pixels. The top and left runs stop one pixel short, so the
        // bottom-right colour owns the top-right, bottom-left and bottom-right corners.
        for (int i = 0; i < bevelWidth_; ++i) {
            const int left = i, top = i, right = width_ - 1 - i, bottom = height_ - 1 - i;
            for (int x = left; x < right; ++x) surface.set(x, top, topLeft);
            for (int y = top; y < bottom; ++y) surface.set(left, y, topLeft);
            for (int x = left; x <= right; ++x) surface.set(x, bottom, bottomRight);
            for (int y = top; y <= bottom; ++y) surface.set(right, y, bottomRight);
        }
    }
    // The off-screen bitmap reaches the inner area's right and bottom edges.
    const Rect in = innerArea();
    const int innerRight = in.x + in.width, innerBottom = in.y + in.height;
    // The bitmap starts at 0,0, so its coordinates match the surface's; only its inner part is
    // copied back.
    PixelBuffer bitmap(innerRight, innerBottom, back_);
    const int f = filledLength();
    // i runs to f inclusive. Vertical lines count up from the bottom: line i goes to row height -
    // i, and rows at or beyond innerBottom are clipped.
    for (int i = 0; i <= f; ++i) {
        const Colour c = gradientColour(i);
        if (style_ == Style::Horizontal)
            bitmap.fill(i, in.y, i + 1, innerBottom, c);  // a line from inner top to bottom
        else
            bitmap.fill(in.x, std::abs(i - height_), innerRight, std::abs(i - height_) + 1, c);
    }
    // The remainder, drawn over the line at f.
    if (style_ == Style::Horizontal)
        bitmap.fill(f, in.y, width_, height_, back_);
    else
        bitmap.fill(in.x, in.y, innerRight, std::abs(f - height_), back_);
    // Copying only the inner area keeps the bevel intact, even where the remainder fill reaches
    // past it.
    for (int y = in.y; y < innerBottom; ++y)
        for (int x = in.x; x < innerRight; ++x) surface.set(x, y, bitmap.at(x, y));
    return surface;
}

std::string ProgressBar::percentLabel() const {
    const int length = style_ == Style::Horizontal ? width_ : height_;
    // This is the filled share of the bar's length: 50 of 150 pixels gives (5000 + 75) / 150 = 33,
    // shown as "33%".
    return std::to_string(mulDiv(filledLength(), 100, length)) + "%";
}

PercentText ProgressBar::percentText(Size textSize, const std::string& fontFace,
                                     const std::vector<std::string>& trueTypeFaces) const {
    PercentText out;
    if (!showPercent_) return out;
    out.text = percentLabel();
    out.face = fontFace;
    const Rect in = innerArea();
    if (style_ == Style::Vertical) {
        const bool trueType =
            std::find(trueTypeFaces.begin(), trueTypeFaces.end(), fontFace) != trueTypeFaces.end();
        const std::string turnedFace =
            trueType || trueTypeFaces.empty() ? fontFace : trueTypeFaces.front();
        // The label turns only when it is wider than the bar minus both bevels and 6 pixels: a
        // 40-pixel text on a 30-wide bar with bevel 1 (limit 22) turns.
        if (textSize.width > width_ - 2 * bevelWidth_ - 6) {
            out.turned = true;
            out.face = turnedFace;
            // The turned origin is centred on the whole bar, not on the inner area. Width 30 and
            // text height 12 give 39 / 2 = 19.5, which rounds half to even as 20.
            out.x = roundHalfEven((width_ + textSize.height - 3) / 2.0);
            out.y = roundHalfEven((height_ - textSize.width + 3) / 2.0);
            return out;
        }
    }
    // One line, centred both ways in the inner area.
    out.x = in.x + (in.width - textSize.width) / 2;
    out.y = in.y + (in.height - textSize.height) / 2;
    return out;
}

}  // namespace ui
