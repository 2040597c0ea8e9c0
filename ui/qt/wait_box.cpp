/*
 * Implements the process's single wait window as a WaitWindow held in a function-local static.
 * show builds a frameless, top-most, non-activating window with a TextPanel, a bold 13-pixel label
 * and, when asked, a ProgressWidget. setText refits and may recentre it, and hide deletes it.
 * fit() feeds ui::WaitWindowGeometry with the label text's measured width and line height, and
 * places the window, panel, bar and label from its results.
 */
#include "ui/qt/wait_box.h"

#include <qdrawutil.h>

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "ui/qt/application.h"
#include "ui/qt/pictures.h"
#include "ui/qt/progress_widget.h"
#include "ui/wait_layout.h"

namespace ledgix_qt {
namespace {

// pnlNapis: raised outside, lowered inside.
class TextPanel final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), false, 1);
        // The inner panel is inset by one pixel on every side, so the two bevels sit side by side.
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), true, 1);
    }
};

class WaitWindow final : public WaitBox {
  public:
    void show(const std::string& text, bool withProgressBar) override {
        // A second show while the window is shown changes only the text; the bar request is
        // ignored.
        if (window_ != nullptr) return setText(text);
        // Fresh geometry for each window, so a bar added for an earlier window does not carry
        // over.
        geometry_ = ui::WaitWindowGeometry();
        window_ = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        window_->setObjectName("TfrmOknoOczekiwania");
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->setAutoFillBackground(true);
        panel_ = new TextPanel(window_);
        panel_->setObjectName("pnlNapis");
        label_ = new QLabel(panel_);
        label_->setObjectName("lbNapis");
        label_->setAlignment(Qt::AlignCenter);
        QFont font = label_->font();
        font.setPixelSize(13);
        font.setBold(true);
        label_->setFont(font);
        // Reset because any earlier bar was deleted with the earlier window.
        bar_ = nullptr;
        if (withProgressBar) {
            bar_ = new ProgressWidget(panel_);
            bar_->bar().setMaxValue(10000);
            // Must come before fit(), which sizes the window to include the bar.
            geometry_.addProgressBar(lineHeight());
        }
        label_->setText(QString::fromUtf8(text.c_str()));
        fit();
        const auto screen = screenSize();
        // The vertical position is centred directly: for example, a 1080-pixel screen and a
        // 120-pixel window give y = 480.
        window_->move(ui::centredLeft(screen.width, window_->width()),
                      (screen.height - window_->height()) / 2);
        window_->show();
        window_->raise();
        paintNow();
    }

    void setText(const std::string& text) override {
        if (window_ == nullptr) return;
        label_->setText(QString::fromUtf8(text.c_str()));
        fit();
        const auto screen = screenSize();
        // When recentredLeft returns nothing, the window keeps its place.
        if (const auto x = ui::recentredLeft(screen.width, window_->width(), window_->x()))
            window_->move(*x, window_->y());
        paintNow();
    }

    void hide() override {
        if (window_ == nullptr) return;
        window_->hide();
        // Deleting the window also deletes the panel, label and bar; setText and hide check only
        // window_, so they do not touch those pointers afterwards.
        delete window_;
        window_ = nullptr;
        flushPainting();
    }

  private:
    int lineHeight() const { return QFontMetrics(label_->font()).height(); }

    void fit() {
        const QFontMetrics metrics(label_->font());
        geometry_.fit(metrics.horizontalAdvance(label_->text()), metrics.height());
        label_->setWordWrap(geometry_.wordWrap());
        const ui::Size client = geometry_.client();
        window_->setFixedSize(client.width, client.height);
        const ui::Rect p = geometry_.textPanel();
        panel_->setGeometry(p.x, p.y, p.width, p.height);
        // Two pixels of inset above and below, and with a bar its height comes off too: a 60-pixel
        // panel and a 16-pixel bar leave a 40-pixel label.
        int labelHeight = p.height - 4;
        if (bar_ != nullptr) {
            const ui::Rect b = geometry_.progressBar();
            bar_->setGeometry(b.x, b.y, b.width, b.height);
            labelHeight -= b.height;
        }
        label_->setGeometry(2, 2, geometry_.labelWidth(), labelHeight);
    }

    void paintNow() {
        // Flushed on both sides of the synchronous repaint, so the window is drawn without the
        // caller running an event loop.
        flushPainting();
        window_->repaint();
        flushPainting();
        savePicture(*window_, bar_ != nullptr ? "wait-bar" : "wait");
    }

    QWidget* window_ = nullptr;
    TextPanel* panel_ = nullptr;
    QLabel* label_ = nullptr;
    ProgressWidget* bar_ = nullptr;
    ui::WaitWindowGeometry geometry_;
};

}  // namespace

WaitBox& waitBox() {
    static WaitWindow window;
    return window;
}

}  // namespace ledgix_qt
