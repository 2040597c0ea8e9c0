/*
 * Builds and runs the modal message dialog with Qt. showMessageBox measures the message and each
 * button caption in the QMessageBox font, passes those sizes to ui::messageLayout, and places the
 * icon, text and buttons at the fixed rectangles it returns. MessageText paints with the same
 * kTextFlags used for measuring, so the text wraps inside its measured box. Button clicks, Escape
 * and the close box all end exec() through done(), which returns the modal result. The
 * button-width cache is a function-local static shared by every call in the process.
 */
#include "ui/qt/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <cstring>
#include <vector>

#include "ui/message_layout.h"
#include "ui/qt/application.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_text.h"

namespace ledgix_qt {
namespace {

// Used both for measuring in showMessageBox and for painting in MessageText; changing only one of
// the two would let the text wrap outside its measured rectangle.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop;

// Escape presses the cancel button (nothing without one); the close box
// gives mrCancel.
class MessageWindow final : public QDialog {
  public:
    MessageWindow()
        : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {}
    // The modal result of the button at the dialog's cancel index; it stays -1 when there is none,
    // so Escape then does nothing.
    int cancelResult = -1;

    // QDialog routes Escape here; a result of 0 or below leaves the window open.
    void reject() override {
        if (cancelResult > 0) done(cancelResult);  // Pomoc as cancel closes nothing
    }

  protected:
    // Accepting the event and calling done(2) directly bypasses reject(), so the close box closes
    // the dialog even when there is no cancel button.
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        done(2);
    }
};

// The message drawn with the flags it was measured with, so it wraps where
// the measurement said.
class MessageText final : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // Replaces QLabel's own drawing, which could wrap differently, with one drawText over the
    // whole label in the palette's window-text colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), kTextFlags, text());
    }
};

// Kind 0 gives the warning icon, 1 critical, 2 information, and any other kind the question icon.
QStyle::StandardPixmap iconOf(int kind) {
    switch (kind) {
        case 0:
            return QStyle::SP_MessageBoxWarning;
        case 1:
            return QStyle::SP_MessageBoxCritical;
        case 2:
            return QStyle::SP_MessageBoxInformation;
        default:
            return QStyle::SP_MessageBoxQuestion;
    }
}

// The button's place in the table of eleven (for the caption cache).
int positionOf(const LedgixUiButton& button) {
    // Matches by component name; a button with a null name never matches and gets -1, the same as
    // an unknown name.
    for (int p = 0; p < ui::kButtonCount; ++p)
        if (button.name != nullptr && std::strcmp(ui::buttonAt(p).componentName, button.name) == 0)
            return p;
    return -1;
}

// A null caption becomes empty, and plain() drops accelerator marks, so "&Yes" is measured as
// "Yes".
QString plainCaption(const char* caption) {
    return plain(QString::fromUtf8(caption != nullptr ? caption : ""));
}

}  // namespace

int showMessageBox(const LedgixUiDialog& d) {
    MessageWindow window;
    window.setObjectName("TfrmOknoDlg");
    window.setWindowTitle(QString::fromUtf8(d.caption != nullptr ? d.caption : ""));
    window.setLayoutDirection(QGuiApplication::layoutDirection());
    // Every measurement below uses this font's metrics, so the layout agrees with what the widgets
    // draw.
    const QFont font = QApplication::font("QMessageBox");
    window.setFont(font);
    const QFontMetrics metrics(font);

    const auto screen = screenSize();
    const QString message = QString::fromUtf8(d.text != nullptr ? d.text : "");
    // Wrapped at the width the layout derives from the screen, with a height of 1<<20 so a long
    // message's measured height is never cut short.
    const QRect measured = metrics.boundingRect(
        QRect(0, 0, ui::messageWrapWidth(screen.width), 1 << 20), kTextFlags, message);
    const bool hasIcon = ui::kindHasIcon(static_cast<ui::DialogKind>(d.kind));

    // One cache for the process: each position is measured once.
    static ui::ButtonWidthCache cache;
    ui::MessageLayoutInput in;
    in.alphabet = {metrics.horizontalAdvance(ui::kAlphabet), metrics.height()};
    in.message = {measured.width(), measured.height()};
    in.hasIcon = hasIcon;
    in.rightToLeft = QGuiApplication::isRightToLeft();
    for (int i = 0; i < d.buttonCount; ++i) {
        const LedgixUiButton& b = d.buttons[i];
        const int position = positionOf(b);
        // The string argument is ignored; the lambda always measures this button's caption without
        // its accelerator marks.
        const auto measure = [&](const std::string&) {
            return metrics.horizontalAdvance(plainCaption(b.caption));
        };
        // Named buttons go through the cache by their table position; a button outside the table
        // is measured on every call and gets 8 pixels more.
        in.buttonCaptionWidths.push_back(position >= 0 ? cache.widthOf(position, measure)
                                                       : measure({}) + 8);
    }
    const ui::MessageLayout layout = ui::messageLayout(in);
    // A fixed size keeps the window from being resized away from the computed layout.
    window.setFixedSize(layout.client.width, layout.client.height);

    if (hasIcon) {
        auto* icon = new QLabel(&window);
        icon->setObjectName("Image");
        icon->setPixmap(
            window.style()->standardIcon(iconOf(d.kind), nullptr, &window).pixmap(32, 32));
        icon->setGeometry(layout.icon.x, layout.icon.y, layout.icon.width, layout.icon.height);
    }
    auto* text = new MessageText(message, &window);
    text->setObjectName("Message");
    text->setGeometry(layout.text.x, layout.text.y, layout.text.width, layout.text.height);

    QPushButton* focus = nullptr;
    for (int i = 0; i < d.buttonCount; ++i) {
        const LedgixUiButton& b = d.buttons[i];
        auto* button =
            new QPushButton(QString::fromUtf8(b.caption != nullptr ? b.caption : ""), &window);
        button->setObjectName(QString::fromUtf8(b.name != nullptr ? b.name : ""));
        // With auto-default off, focus does not move the default, so only the button at
        // defaultIndex answers Enter.
        button->setAutoDefault(false);
        // Assumes messageLayout returns one rectangle for each caption width, in the same order as
        // d.buttons.
        const ui::Rect& r = layout.buttons[static_cast<size_t>(i)];
        button->setGeometry(r.x, r.y, r.width, r.height);
        const int result = b.modalResult;
        // Pomoc (result 0) opens no help here and leaves the dialog open.
        QObject::connect(button, &QPushButton::clicked, &window, [&window, result] {
            if (result != 0) window.done(result);
        });
        // An index matching no button leaves no default button and nothing focused.
        if (i == d.defaultIndex) {
            button->setDefault(true);
            focus = button;
        }
        if (i == d.cancelIndex) window.cancelResult = result;
    }
    // Centred on the screen size; for example, a 1920x1080 screen and a 400x150 window put it at
    // (760, 465).
    window.move((screen.width - layout.client.width) / 2,
                (screen.height - layout.client.height) / 2);
    if (focus != nullptr) focus->setFocus();
    if (picturesWanted()) {
        static const char* const kinds[] = {"warning",      "error",  "information",
                                            "confirmation", "custom", "plain"};
        const bool known = d.kind >= 0 && d.kind <= 5;
        // Saved before exec(), so the picture shows the laid-out window; a kind outside 0..5 is
        // saved as message-other.
        savePicture(window, QString("message-") + (known ? kinds[d.kind] : "other"));
    }
    // Runs a local event loop until done() is called from a button, reject() or closeEvent.
    return window.exec();
}

}  // namespace ledgix_qt
