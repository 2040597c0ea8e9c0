// The wait window on Qt: borderless above the host, its size fitted to the
// text measured in its own font, centred and re-centred, the specific text
// kept; the progress bar's pixels are the shared renderer's.
#include <QLabel>
#include <QScreen>

#include "qt_fixture.h"
#include "ui/progress_bar.h"
#include "ui/wait_layout.h"

namespace {

class QtWait : public QtTest {
  protected:
    static QWidget* waitWindow() { return window("TfrmOknoOczekiwania"); }
    static QLabel* label() { return child<QLabel>("TfrmOknoOczekiwania", "lbNapis"); }
    // A text at least `pixels` wide in the label's font.
    static std::string textOfWidth(int pixels) {
        const QFontMetrics m(label()->font());
        std::string text = "Drukowanie raportu";
        while (m.horizontalAdvance(QString::fromStdString(text)) < pixels) text += " raportu";
        return text;
    }
    static int screenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }
};

TEST_F(QtWait, FittedToTheTextAndCentred) {
    ui::showWaitWindow("");
    QWidget* w = waitWindow();
    ASSERT_NE(w, nullptr);  // shown at once, without the test's event loop
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->size(), QSize(294, 94));  // an empty text: the base size
    EXPECT_EQ(w->x(), (screenWidth() - 294) / 2);
    const QFontMetrics m(label()->font());
    EXPECT_TRUE(label()->font().bold());

    const std::string wide = textOfWidth(300);
    const std::string wider = textOfWidth(450);
    const int wideWidth = m.horizontalAdvance(QString::fromStdString(wide));
    ASSERT_LT(wideWidth, 400);
    ui::setWaitText(wide);
    EXPECT_EQ(label()->text().toStdString(), wide);
    EXPECT_EQ(w->size(), QSize(wideWidth + 32, 94));
    EXPECT_FALSE(label()->wordWrap());
    // Moved by more than 10 pixels: re-centred, at the same height.
    const int y = w->y();
    EXPECT_EQ(w->x(), (screenWidth() - (wideWidth + 32)) / 2);
    ui::setWaitText(wider);
    EXPECT_EQ(w->size(), QSize(432, m.height() + 94));
    EXPECT_TRUE(label()->wordWrap());
    EXPECT_EQ(w->y(), y);
    // A shorter text later leaves the size as it is.
    ui::setWaitText("Raport");
    EXPECT_EQ(w->size(), QSize(432, m.height() + 94));
    ui::hideWaitWindow();
    EXPECT_EQ(waitWindow(), nullptr);
}

TEST_F(QtWait, OnlyThePleaseWaitTextIsReplacedByALaterShow) {
    ui::showWaitWindow("Prosz\xEA czeka\xE6...");
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->text().toStdString(), "Prosz\u0119 czeka\u0107...");
    ui::showWaitWindow("Testowanie drukarki");
    EXPECT_EQ(label()->text().toStdString(), "Testowanie drukarki");
    ui::showWaitWindow("Inny tekst");
    EXPECT_EQ(label()->text().toStdString(), "Testowanie drukarki");
    ui::hideWaitWindow();
    EXPECT_EQ(waitWindow(), nullptr);
    EXPECT_EQ(logLines().size(), 3u);  // show, text, hide
}

class QtProgressBar : public QtWait {
  protected:
    QWidget* bar() { return child<QWidget>("TfrmOknoOczekiwania", "ZPasekPostepu"); }
    // The shared renderer's picture of a bar like the widget's.
    QImage expected(int position, ui::ProgressBar::Style style) {
        QWidget* b = bar();
        ui::ProgressBar model;
        model.setSize(b->width(), b->height());
        model.setMaxValue(10000);
        model.setPosition(position);
        model.setStyle(style);
        const QPalette& p = b->palette();
        const auto colour = [](const QColor& c) { return ui::rgb(c.red(), c.green(), c.blue()); };
        model.setBackColor(colour(p.color(QPalette::Button)));
        const ui::PixelBuffer buffer =
            model.render({colour(p.color(QPalette::Dark)), colour(p.color(QPalette::Light))});
        QImage image(buffer.width, buffer.height, QImage::Format_RGB32);
        for (int y = 0; y < buffer.height; ++y)
            for (int x = 0; x < buffer.width; ++x) {
                const ui::Colour c = buffer.at(x, y);
                image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        return image;
    }
    QImage shown() { return bar()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(QtProgressBar, PaintsTheSharedRenderersPixels) {
    ui::showWaitWindow("Raport okresowy", true);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->height(), ui::WaitWindowGeometry::kBarHeight);
    EXPECT_EQ(waitWindow()->height(), 94 + ui::WaitWindowGeometry::kBarHeight);
    bar()->setProperty("Pokazuj_procenty", false);
    const struct {
        int position;
        ui::ProgressBar::Style style;
    } cases[] = {
        {0, ui::ProgressBar::Style::Horizontal},
        {5000, ui::ProgressBar::Style::Horizontal},
        {10000, ui::ProgressBar::Style::Horizontal},
        {2500, ui::ProgressBar::Style::Vertical},
    };
    for (const auto& c : cases) {
        bar()->setProperty("Styl", static_cast<int>(c.style));
        bar()->setProperty("Position", c.position);
        EXPECT_EQ(shown(), expected(c.position, c.style)) << c.position;
    }
    // Half way: the columns inside the bevel carry the gradient's colours
    // up to the filled length, then the background.
    bar()->setProperty("Styl", 1);
    bar()->setProperty("Position", 5000);
    const QImage half = shown();
    const int w = bar()->width(), f = w / 2;
    ui::ProgressBar model;
    model.setSize(w, bar()->height());
    model.setMaxValue(10000);
    model.setPosition(5000);
    ASSERT_EQ(model.filledLength(), f);
    const auto qtColour = [](ui::Colour c) {
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    EXPECT_EQ(half.pixel(1, 8), qtColour(model.gradientColour(1)));
    EXPECT_EQ(half.pixel(f - 1, 8), qtColour(model.gradientColour(f - 1)));
    EXPECT_NE(half.pixel(1, 8), half.pixel(f - 1, 8));
    EXPECT_EQ(half.pixel(f, 8), bar()->palette().color(QPalette::Button).rgb());
    EXPECT_EQ(half.pixel(w - 3, 8), bar()->palette().color(QPalette::Button).rgb());
    // Vertical: filled from the bottom up.
    bar()->setProperty("Styl", 0);
    const QImage up = shown();
    EXPECT_NE(up.pixel(w / 2, bar()->height() - 2), bar()->palette().color(QPalette::Button).rgb());
    EXPECT_EQ(up.pixel(w / 2, 1), bar()->palette().color(QPalette::Button).rgb());
    // The percent text is drawn over the bar, in white, within the inner area.
    bar()->setProperty("Styl", 1);
    bar()->setProperty("Pokazuj_procenty", true);
    const QImage withText = shown();
    const QImage plain = expected(5000, ui::ProgressBar::Style::Horizontal);
    int changed = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < bar()->height(); ++y)
            if (withText.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(x > 0 && x < w - 1 && y > 0 && y < bar()->height() - 1);
            }
    EXPECT_GT(changed, 0);
    ui::hideWaitWindow();
}

}  // namespace
