// The message dialog's sizes and places, from what the view measures in the
// dialog's font: the 52 letters "A".."Z" "a".."z", the button captions and
// the message word-wrapped at half the screen width. No toolkit here.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/message_rules.h"

namespace ui {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The text whose size gives the average character: "A".."Z" then "a".."z".
inline constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Width: the alphabet's width / 52 (integer); height: the alphabet's height.
Size averageCharSize(Size alphabet);

// Dialog units turned into pixels with mulDiv from the average character.
struct MessageMetrics {
    int horzMargin, vertMargin, horzSpacing, vertSpacing;
    int buttonWidth, buttonHeight, buttonSpacing;
    bool operator==(const MessageMetrics&) const = default;
};
MessageMetrics messageMetrics(Size averageChar);

// Whether a dialog of that kind shows a system icon (all but custom and the
// plain box).
bool kindHasIcon(DialogKind kind);

// The width the message wraps at: half the screen width.
int messageWrapWidth(int screenWidth);

// Each button's caption width + 8, measured once per position and then kept
// (the view owns one cache for its process).
class ButtonWidthCache {
  public:
    // `measure` gives a caption's single-line pixel width.
    int widthOf(int position, const std::function<int(const std::string& caption)>& measure);

  private:
    std::array<int, kButtonCount> widths_{};
    std::array<bool, kButtonCount> known_{};
};

struct MessageLayoutInput {
    Size alphabet;                         // kAlphabet measured in the dialog font
    Size message;                          // the message word-wrapped at messageWrapWidth
    bool hasIcon = false;                  // every kind but custom and the plain box
    std::vector<int> buttonCaptionWidths;  // per shown button: the cache's width
    bool rightToLeft = false;
};

struct MessageLayout {
    MessageMetrics metrics;
    int buttonWidth = 0;
    Size block;  // the text block (with the icon's room)
    int groupWidth = 0;
    Size client;
    Rect icon;  // 32 x 32 when there is an icon
    Rect text;  // the "Message" label
    std::vector<Rect> buttons;
};

MessageLayout messageLayout(const MessageLayoutInput& in);

}  // namespace ui
