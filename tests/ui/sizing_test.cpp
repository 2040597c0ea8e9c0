// The dialogs' arithmetic, apart from any toolkit: MulDiv, the message
// dialog's metrics and layout, the wait window's fitting and the progress
// bar's setters and pixels.
#include <gtest/gtest.h>

#include <climits>

#include "ui/dialog.h"
#include "ui/message_layout.h"
#include "ui/mul_div.h"
#include "ui/progress_bar.h"
#include "ui/wait_layout.h"

using namespace ui;

namespace {

// mulDiv computes a*b/c in 64 bits and rounds halves away from zero: 5*1/2 = 2.5 gives 3, -2/3
// gives -1, and 255*37/75 = 125.8 gives 126. A zero divisor or a result outside 32 bits gives -1,
// as with 3*4/0 and 2^30*4/1.
TEST(MulDiv, RoundsHalvesAwayFromZeroInSixtyFourBits) {
    const struct {
        int32_t a, b, c, result;
    } cases[] = {
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {-5, -1, -2, -3},
        {5, 1, -2, -3},
        {7, 1, 2, 4},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {50, 150, 100, 75},
        {255, 37, 75, 126},
        {3, 4, 0, -1},
        {255, 0, 0, -1},
        {-1, -255, 255, 1},
        {-1, -127, 255, 0},
        {1 << 30, 4, 1, -1},       // beyond 32 bits
        {1 << 30, 4, 8, 1 << 29},  // the product needs 64 bits, the result does not
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
    // 10*7/4 = 17.5, which rounds to 18.
    static_assert(mulDiv(10, 7, 4) == 18);  // usable where constants are
}

TEST(MessageLayout, MetricsFromTheAverageCharacter) {
    // averageCharSize divides the width of a 52-character sample by 52, cutting the fraction, and
    // keeps the height.
    EXPECT_EQ(averageCharSize({363, 13}), (Size{6, 13}));  // 363 / 52 = 6.98, cut
    // The values fit fixed factors of the average character. For {6,13}, 12 is twice the width and
    // 13 the height. 15 and 75 are 6*10/4 and 6*50/4. 16 and 23 are 13*5/4 and 13*7/4 rounded. The
    // width itself ends the list.
    EXPECT_EQ(messageMetrics({6, 13}), (MessageMetrics{12, 13, 15, 16, 75, 23, 6}));
    // 17.5, 87.5 rounded up; 16.25 and 22.75 to the nearest.
    EXPECT_EQ(messageMetrics({7, 12}), (MessageMetrics{14, 12, 18, 15, 88, 21, 7}));
    // Half the given width, truncated: 1025 gives 512.
    EXPECT_EQ(messageWrapWidth(1025), 512);
    EXPECT_TRUE(kindHasIcon(DialogKind::Confirmation));
    EXPECT_FALSE(kindHasIcon(DialogKind::Custom));
    EXPECT_FALSE(kindHasIcon(DialogKind::Plain));
}

// The caption's 28 loses to the metrics' 75. The block is 200 + 32 + 15 = 247 wide and raised to
// the icon's 32, so the client is 271 by 32 + 23 + 16 + 26 = 97. The text sits at the block's
// right, x = 12 + 47 = 59. The button is centred at (271 - 75) / 2 = 98, with y = 13 + 32 + 16 =
// 61.
TEST(MessageLayout, ErrorWithOkOnly) {
    MessageLayoutInput in;
    in.alphabet = {312, 13};  // 6 x 13
    in.message = {200, 13};
    in.hasIcon = true;
    in.buttonCaptionWidths = {28};  // "OK": 20 + 8, less than the 75 of the metrics
    const MessageLayout l = messageLayout(in);
    EXPECT_EQ(l.buttonWidth, 75);
    EXPECT_EQ(l.block, (Size{200 + 32 + 15, 32}));  // the icon's room; raised to 32
    EXPECT_EQ(l.groupWidth, 75);
    EXPECT_EQ(l.client, (Size{247 + 2 * 12, 32 + 23 + 16 + 2 * 13}));
    EXPECT_EQ(l.icon, (Rect{12, 13, 32, 32}));
    EXPECT_EQ(l.text, (Rect{247 - 200 + 12, 13, 200, 13}));
    ASSERT_EQ(l.buttons.size(), 1u);
    EXPECT_EQ(l.buttons[0], (Rect{(271 - 75) / 2, 32 + 13 + 16, 75, 23}));

    in.rightToLeft = true;  // the label mirrored against the client width
    // 271 - 59 - 200 = 12, which is the left margin.
    EXPECT_EQ(messageLayout(in).text, (Rect{271 - 59 - 200, 13, 200, 13}));
}

TEST(MessageLayout, ButtonRowWiderThanTheTextAndTheirDefaults) {
    // Przerwij, Ponow, Ignoruj (mask 112): Ponow is default, Escape finds no
    // button (its choice, OK, is not shown).
    const Dialog d = messageDialog("", "x", MessageKind::Warning, 112, 0, 0, 0);
    ASSERT_EQ(d.buttons.size(), 3u);
    EXPECT_STREQ(shownButton(d, d.defaultPosition)->componentName, "Ponow");
    EXPECT_EQ(shownButton(d, d.cancelPosition), nullptr);

    MessageLayoutInput in;
    in.alphabet = {364, 16};  // 7 x 16
    in.message = {40, 16};
    in.hasIcon = false;
    in.buttonCaptionWidths = {70, 95, 66};  // the widest caption sets every width
    const MessageLayout l = messageLayout(in);
    EXPECT_EQ(l.buttonWidth, 95);
    // At 7 x 16 the gap between buttons is 7, giving 299. That is wider than the 40 of text, so
    // the row sets the client width at 299 + 28 = 327.
    EXPECT_EQ(l.groupWidth, 3 * 95 + 2 * 7);
    EXPECT_EQ(l.client.width, 299 + 2 * 14);
    EXPECT_EQ(l.icon, Rect{});
    // Top margin 16, then text 16, then a gap of 20 = 16*5/4. The button height is 28 = 16*7/4,
    // and each button starts 95 + 7 to the right of the one before.
    const int y = 16 + 16 + 20;
    EXPECT_EQ(l.buttons, (std::vector<Rect>{{14, y, 95, 28}, {116, y, 95, 28}, {218, y, 95, 28}}));
    // Odd room left over: the first button's left edge rounds toward zero.
    in.buttonCaptionWidths = {70};
    in.message = {101, 16};
    EXPECT_EQ(messageLayout(in).client.width, 129);
    EXPECT_EQ(messageLayout(in).buttons[0].x, 20);
}

TEST(MessageLayout, CaptionWidthsAreMeasuredOncePerPosition) {
    ButtonWidthCache cache;
    int measured = 0;
    auto measure = [&measured](const std::string& caption) {
        ++measured;
        return static_cast<int>(caption.size()) * 7;
    };
    // The width is the measured caption plus 8. The raw six-character caption, & included, gives
    // 42 + 8.
    EXPECT_EQ(cache.widthOf(5, measure), 6 * 7 + 8);  // "P&on\xF3w"
    // Position 5 is already cached, so the new measurer is not called and 50 comes back.
    EXPECT_EQ(cache.widthOf(5, [](const std::string&) { return 999; }), 50);
    EXPECT_EQ(cache.widthOf(2, measure), 2 * 7 + 8);
    // Only two measurements are made for three calls.
    EXPECT_EQ(measured, 2);
}

// The window starts at 294 x 94 and widens to the text plus 32 (300 gives 332) only when that
// exceeds its current width. Texts of 400 and 450 wrap at width 432 and add one 16-pixel line. A
// bar adds its 16 to the height. After any fit, the text panel sits 4 pixels inside the client.
TEST(WaitWindowGeometry, FitsItsText) {
    const struct {
        const char* name;
        bool bar;
        std::vector<int> widths;  // texts shown one after another
        Size client;
        bool wrap;
    } cases[] = {
        {"empty text: base size", false, {0}, {294, 94}, false},
        {"fits the label", false, {210}, {294, 94}, false},
        {"300 pixels", false, {300}, {332, 94}, false},
        {"450 pixels wrap", false, {450}, {432, 16 + 94}, true},
        {"400 pixels wrap", false, {400}, {432, 110}, true},
        {"only grows", false, {300, 120}, {332, 94}, false},
        {"grows again", false, {300, 330}, {362, 94}, false},
        {"bar adds its height", true, {0}, {294, 110}, false},
        {"bar and 300 pixels", true, {300}, {332, 110}, false},
    };
    for (const auto& c : cases) {
        WaitWindowGeometry g;
        if (c.bar) g.addProgressBar(16);
        for (int w : c.widths) g.fit(w, 16);
        EXPECT_EQ(g.client(), c.client) << c.name;
        EXPECT_EQ(g.wordWrap(), c.wrap) << c.name;
        EXPECT_EQ(g.textPanel(), (Rect{4, 4, c.client.width - 8, c.client.height - 8})) << c.name;
    }
    WaitWindowGeometry g;
    // The label width of 216 is 4 less than the panel's.
    EXPECT_EQ(g.textPanel(), (Rect{39, 13, 220, 68}));  // as laid out, before the first fit
    EXPECT_EQ(g.labelWidth(), 216);
    g.addProgressBar(16);
    EXPECT_EQ(g.progressBar(), (Rect{2, 102 - 2 - 16, 282, 16}));
}

// centredLeft halves the spare room, truncating toward zero: (1024 - 332) / 2 = 346 and (300 -
// 432) / 2 = -66. recentredLeft returns that left only when the current left is more than 10
// pixels off: 365 is 19 away and 335 is 11, while 356 is exactly 10.
TEST(WaitWindowGeometry, CentresAndRecentresBeyondTenPixels) {
    EXPECT_EQ(centredLeft(1024, 332), 346);
    EXPECT_EQ(centredLeft(1025, 332), 346);
    EXPECT_EQ(centredLeft(300, 432), -66);  // toward zero
    EXPECT_EQ(recentredLeft(1024, 332, 365), std::optional<int>(346));
    EXPECT_EQ(recentredLeft(1024, 332, 356), std::nullopt);  // 10 away: stays
    EXPECT_EQ(recentredLeft(1024, 332, 335), std::optional<int>(346));
}

// Each setter's result says whether a repaint follows. The position is kept within 0..MaxValue:
// 500 becomes the default maximum of 100, and negative values are ignored.
TEST(ProgressBar, SettersFollowTheirRules) {
    ProgressBar bar;
    EXPECT_TRUE(bar.setPosition(50));
    EXPECT_FALSE(bar.setPosition(50));  // the same value
    EXPECT_FALSE(bar.setPosition(-5));  // negative: nothing changes
    EXPECT_EQ(bar.position(), 50);
    EXPECT_TRUE(bar.setPosition(500));  // above MaxValue: MaxValue
    EXPECT_EQ(bar.position(), 100);
    EXPECT_TRUE(bar.setMaxValue(60));  // below Position: Position follows
    EXPECT_EQ(bar.position(), 60);
    EXPECT_TRUE(bar.setMaxValue(80));
    EXPECT_EQ(bar.position(), 60);
    bar.setStep(15);
    // A step of 15 takes 60 to 75, and the next step stops at the maximum of 80.
    EXPECT_TRUE(bar.advanceByStep());
    EXPECT_EQ(bar.position(), 75);
    EXPECT_TRUE(bar.advanceByStep());
    EXPECT_EQ(bar.position(), 80);

    // The bevel starts at 1. Twice the bevel must fit within the height less 4, which is 12 on a
    // 16-pixel bar.
    EXPECT_TRUE(bar.setBevelWidth(7));  // 14 > 16 - 4: refused, repainted anyway
    EXPECT_EQ(bar.bevelWidth(), 1);
    EXPECT_TRUE(bar.setBevelWidth(6));  // 12 <= 12
    EXPECT_EQ(bar.bevelWidth(), 6);
    EXPECT_FALSE(bar.setBevelWidth(6));
    bar.setSize(400, 40);
    EXPECT_TRUE(bar.setBevelWidth(11));  // outside 1..10
    EXPECT_EQ(bar.bevelWidth(), 6);
    // Zero colours is refused and asks for no repaint.
    EXPECT_FALSE(bar.setColourCount(0));
    EXPECT_TRUE(bar.setColourCount(2));
    EXPECT_EQ(bar.colourCount(), 2);
}

// The fill is 150 * 50 / 100 = 75 columns. Column x takes t = mulDiv(255, x, 75) of the way from
// white to rgb(0, 64, 128). At 37, t = 126, and red becomes 255 - 126 = 129, which is 0x81.
TEST(ProgressBar, HalfwayFillsColumnsZeroToSeventyFive) {
    ProgressBar bar;  // 150 x 16, white to $804000, lowered bevel of 1
    bar.setPosition(50);
    EXPECT_EQ(bar.filledLength(), 75);
    EXPECT_EQ(bar.percentLabel(), "50%");
    EXPECT_EQ(bar.gradientColour(0), rgb(255, 255, 255));
    EXPECT_EQ(bar.gradientColour(37), rgb(0x81, 0xA1, 0xC0));  // t = 126
    EXPECT_EQ(bar.gradientColour(75), rgb(0, 64, 128));
    const Colour back = rgb(212, 208, 200);
    const BevelColours bevel{rgb(128, 128, 128), rgb(255, 255, 255)};
    const PixelBuffer p = bar.render(bevel);
    ASSERT_EQ(p.width, 150);
    ASSERT_EQ(p.height, 16);
    // The interior skips the one-pixel bevel: rows 1 to 14 and columns 1 to 148.
    for (int y = 1; y < 15; ++y) {
        for (int x = 1; x < 75; ++x) ASSERT_EQ(p.at(x, y), bar.gradientColour(x)) << x << "," << y;
        // The remainder is drawn from f on, over the gradient's last line.
        for (int x = 75; x < 149; ++x) ASSERT_EQ(p.at(x, y), back) << x << "," << y;
    }
    EXPECT_EQ(p.at(0, 0), bevel.shadow);  // sunken: dark above and left
    EXPECT_EQ(p.at(0, 8), bevel.shadow);
    EXPECT_EQ(p.at(149, 8), bevel.highlight);
    EXPECT_EQ(p.at(70, 15), bevel.highlight);

    bar.setPosition(100);
    const PixelBuffer full = bar.render(bevel);
    // At full position the gradient reaches the last interior column, 148.
    EXPECT_EQ(full.at(148, 5), bar.gradientColour(148));
    EXPECT_EQ(bar.percentLabel(), "100%");
}

TEST(ProgressBar, EmptyBarAndByteWrap) {
    ProgressBar bar;
    EXPECT_EQ(bar.filledLength(), 0);
    // t = mulDiv(255, 0, 0) = -1: each byte moves one step the wrong way,
    // modulo 256 (red 255 + 1 is 0).
    EXPECT_EQ(bar.gradientColour(0), rgb(0, 0, 255));
    const PixelBuffer p = bar.render();
    EXPECT_EQ(p.at(1, 5), rgb(212, 208, 200));  // the remainder covers it
    bar.setMaxValue(0);                         // mulDiv gives -1: no gradient
    EXPECT_EQ(bar.filledLength(), -1);
    EXPECT_EQ(bar.render().at(1, 5), rgb(212, 208, 200));
}

// Fifty of 100 rows fill from the bottom. Rows 50 to 98 carry the gradient, with row y taking
// colour |y - 100|, so row 98 takes 2. Rows 1 to 49 show the background.
TEST(ProgressBar, VerticalFillsFromTheBottom) {
    ProgressBar bar;
    bar.setStyle(ProgressBar::Style::Vertical);
    bar.setSize(16, 100);
    bar.setBevelStyle(ProgressBar::BevelStyle::Raised);
    bar.setPosition(50);
    EXPECT_EQ(bar.filledLength(), 50);
    const BevelColours bevel;
    const PixelBuffer p = bar.render(bevel);
    const Colour back = rgb(212, 208, 200);
    for (int x = 1; x < 15; ++x) {
        EXPECT_EQ(p.at(x, 1), back);
        EXPECT_EQ(p.at(x, 49), back);
        EXPECT_EQ(p.at(x, 50), bar.gradientColour(50));  // y = |i - height|
        EXPECT_EQ(p.at(x, 98), bar.gradientColour(2));
    }
    EXPECT_EQ(p.at(0, 0), bevel.highlight);  // raised: light above and left
    EXPECT_EQ(p.at(15, 50), bevel.shadow);
    EXPECT_EQ(bar.percentLabel(), "50%");
}

// Horizontally the text is centred in the 148 x 14 interior: x = 1 + 64 = 65 and y = 1 + 0 = 1. It
// is not turned, and the given face is kept.
TEST(ProgressBar, PercentTextPlaceAndTheVerticalRule) {
    const std::vector<std::string> trueType = {"Arial", "DejaVu Sans"};
    ProgressBar bar;
    bar.setPosition(50);
    PercentText t = bar.percentText({20, 13}, "Default", trueType);
    EXPECT_EQ(t.text, "50%");
    EXPECT_FALSE(t.turned);
    EXPECT_EQ(t.face, "Default");
    EXPECT_EQ(t.x, 1 + (148 - 20) / 2);
    EXPECT_EQ(t.y, 1 + (14 - 13) / 2);

    bar.setStyle(ProgressBar::Style::Vertical);
    bar.setSize(16, 100);
    // A text too wide for the 16-pixel bar is turned. Since the given face is not in the list, a
    // listed face takes over, here the first. An 8-pixel text fits within 16 - 2 - 6, so it stays
    // upright in the given face.
    const struct {
        Size text;
        bool turned;
        int x, y;
        const char* face;
    } cases[] = {
        {{20, 13}, true, 13, 42, "Arial"},                                 // 41.5 to even: 42
        {{22, 13}, true, 13, 40, "Arial"},                                 // 40.5 to even: 40
        {{8, 12}, false, 1 + (14 - 8) / 2, 1 + (98 - 12) / 2, "Default"},  // 8 <= 16 - 2 - 6
    };
    for (const auto& c : cases) {
        t = bar.percentText(c.text, "Default", trueType);
        EXPECT_EQ(t.turned, c.turned) << c.text.width;
        EXPECT_EQ(t.x, c.x) << c.text.width;
        EXPECT_EQ(t.y, c.y) << c.text.width;
        EXPECT_EQ(t.face, c.face) << c.text.width;
    }
    // A face already in the list is kept when the text is turned.
    EXPECT_EQ(bar.percentText({20, 13}, "DejaVu Sans", trueType).face, "DejaVu Sans");
    bar.setShowPercent(false);
    // With the percentage hidden, the text is empty.
    EXPECT_EQ(bar.percentText({20, 13}, "Arial", trueType).text, "");
}

}  // namespace
