/*
 * Computes the message dialog's pixel geometry from measured sizes. The alphabet's size gives an
 * average character, messageMetrics turns fixed dialog units into margins and button sizes, and
 * messageLayout places the icon, the text and a centred row of buttons.
 */
#include "ui/message_layout.h"

#include <algorithm>

#include "ui/mul_div.h"

namespace ui {

Size averageCharSize(Size alphabet) {
    // An alphabet 416 pixels wide gives an average width of 8; the division truncates.
    return {alphabet.width / 52, alphabet.height};
}

MessageMetrics messageMetrics(Size c) {
    // Horizontal units are quarters of the character width and vertical ones eighths of its
    // height: an 8 x 16 character gives margins 16 and 16, spacings 20 and 20, buttons 100 x 28
    // and a spacing of 8 between buttons.
    return {mulDiv(8, c.width, 4),   mulDiv(8, c.height, 8), mulDiv(10, c.width, 4),
            mulDiv(10, c.height, 8), mulDiv(50, c.width, 4), mulDiv(14, c.height, 8),
            mulDiv(4, c.width, 4)};
}

bool kindHasIcon(DialogKind kind) {
    return kind == DialogKind::Warning || kind == DialogKind::Error ||
           kind == DialogKind::Information || kind == DialogKind::Confirmation;
}

int messageWrapWidth(int screenWidth) {
    return screenWidth / 2;
}

int ButtonWidthCache::widthOf(int position,
                              const std::function<int(const std::string& caption)>& measure) {
    const auto at = static_cast<size_t>(position);
    if (!known_.at(at)) {
        // A position outside the table throws from known_.at before widths_ is indexed; once a
        // width is stored, later calls return it without measuring again.
        widths_[at] = measure(buttonAt(position).caption) + 8;
        known_[at] = true;
    }
    return widths_[at];
}

MessageLayout messageLayout(const MessageLayoutInput& in) {
    constexpr int kIcon = 32;
    MessageLayout out;
    const MessageMetrics m = messageMetrics(averageCharSize(in.alphabet));
    out.metrics = m;
    out.buttonWidth = m.buttonWidth;
    for (int w : in.buttonCaptionWidths) out.buttonWidth = std::max(out.buttonWidth, w);

    out.block = in.message;
    if (in.hasIcon) {
        out.block.width += kIcon + m.horzSpacing;
        out.block.height = std::max(out.block.height, kIcon);
    }
    const int n = static_cast<int>(in.buttonCaptionWidths.size());
    // With those metrics, an icon and a 200 x 40 message, the block is 252 x 40, two buttons of
    // 100 make a group of 208, and the client is 284 x 120.
    out.groupWidth = n == 0 ? 0 : n * out.buttonWidth + (n - 1) * m.buttonSpacing;
    out.client = {std::max(out.block.width, out.groupWidth) + 2 * m.horzMargin,
                  out.block.height + m.buttonHeight + m.vertSpacing + 2 * m.vertMargin};

    if (in.hasIcon) out.icon = {m.horzMargin, m.vertMargin, kIcon, kIcon};
    // The text starts after the icon's room, so 252 - 200 + 16 gives x 68; right-to-left mirrors
    // that x within the client width.
    out.text = {out.block.width - in.message.width + m.horzMargin, m.vertMargin, in.message.width,
                in.message.height};
    if (in.rightToLeft) out.text.x = out.client.width - out.text.x - out.text.width;

    // Centring gives (284 - 208) / 2 = 38, and every button shares y 76, below the block, the top
    // margin and the spacing.
    int x = (out.client.width - out.groupWidth) / 2;
    const int y = out.block.height + m.vertMargin + m.vertSpacing;
    for (int i = 0; i < n; ++i) {
        out.buttons.push_back({x, y, out.buttonWidth, m.buttonHeight});
        x += out.buttonWidth + m.buttonSpacing;
    }
    return out;
}

}  // namespace ui
