// The message dialog on Qt: its geometry from the shared computation with
// the message font's measurements, the button row, the default and Escape
// buttons, the icon per kind, Pomoc keeping it open.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "platform/code_page.h"
#include "qt_fixture.h"
#include "ui/message_layout.h"
#include "ui/message_rules.h"

namespace {

// Records what one look at an open message dialog found. A default Seen has shown false, so a
// dialog that never appeared fails the ASSERT on shown in the table test.
struct Seen {
    bool shown = false;
    std::string title;
    std::vector<std::string> buttons;  // object names, left to right
    std::string defaultButton, focus;
    bool icon = false, onTop = false;
    QSize size;
    QRect message;
};

// Fills a Seen from a live dialog. Only the "Image" and "Message" labels, the push buttons and the
// window flags are read, and the dialog is left untouched.
Seen look(QWidget* dialog) {
    Seen s;
    s.shown = true;
    s.title = dialog->windowTitle().toStdString();
    auto buttons = dialog->findChildren<QPushButton*>();
    // Sorted by x position so the stored order is the row a person sees from left to right, not
    // the order findChildren happens to return.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    for (QPushButton* b : buttons) {
        s.buttons.push_back(b->objectName().toStdString());
        // defaultButton stays empty when no button is marked default, and focus stays empty when
        // the dialog has no focus widget.
        if (b->isDefault()) s.defaultButton = b->objectName().toStdString();
    }
    if (QWidget* f = dialog->focusWidget()) s.focus = f->objectName().toStdString();
    auto* icon = dialog->findChild<QLabel*>("Image");
    // The icon counts only when the "Image" label exists and holds a non-null pixmap. The Custom
    // kind is expected to give false here.
    s.icon = icon != nullptr && !icon->pixmap().isNull();
    s.onTop = (dialog->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
    s.size = dialog->size();
    s.message = dialog->findChild<QLabel*>("Message")->geometry();
    return s;
}

class QtMessage : public QtTest {
  protected:
    // Returns the active modal widget only when it is the message dialog by object name, so a step
    // never acts on some other modal window.
    QWidget* dialog() {
        QWidget* d = QApplication::activeModalWidget();
        return d != nullptr && d->objectName() == "TfrmOknoDlg" ? d : nullptr;
    }
    // Shows the dialog, looks at it, then presses `key` (a key name) or
    // clicks the button of that name; Escape with no cancel button is
    // followed by a click on `then`.
    int answer(ui::MessageKind kind, ui::ButtonMask buttons, ui::ButtonMask defaults,
               ui::ButtonMask cancels, const std::string& action, const std::string& then = "") {
        // Reset first, so a case whose dialog never showed cannot pass on the previous case's
        // findings.
        seen_ = Seen();
        // The first step records the dialog on the first pass of its event loop. The second step
        // then acts, either by a key, by the close box or by a click on the named button.
        std::deque<std::function<void()>> list = {
            [&] {
                if (QWidget* d = dialog()) seen_ = look(d);
            },
            [&] {
                QWidget* d = dialog();
                if (d == nullptr) return;
                // The key goes to the focused widget, which the table expects to be the default
                // button, so it lands where a person's key press would. The dialog itself is the
                // fallback when nothing has focus.
                if (action == "Escape" || action == "Enter")
                    QTest::keyClick(d->focusWidget() ? d->focusWidget() : d,
                                    action == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
                else if (action == "close")
                    d->close();
                else
                    QTest::mouseClick(d->findChild<QPushButton*>(action.c_str()), Qt::LeftButton);
            }};
        // Still open after the action: the second one closes it.
        if (!then.empty())
            list.push_back([&] {
                // This step is only added when `then` is set. In the Pomoc row, the click on Pomoc
                // leaves the dialog open, and this click on OK closes it, giving result 1.
                if (QWidget* d = dialog())
                    QTest::mouseClick(d->findChild<QPushButton*>(then.c_str()), Qt::LeftButton);
            });
        // The steps are queued before the blocking call, so they run inside the dialog's own modal
        // loop.
        steps(std::move(list));
        // Blocks until the dialog closes. The message is a single-byte code-page string, so it
        // goes through the same conversion that the sizing test applies.
        const int result =
            ui::showMessageDialogEx("", "Czy kontynuowa\xE6?", kind, buttons, defaults, cancels);
        // If steps remain, the dialog closed before they could run, so the recorded look or the
        // action may be missing.
        EXPECT_TRUE(stepsDone());
        return result;
    }
    Seen seen_;
};

// Each row gives a kind, a button mask, a default mask, a cancel mask and an action, then the
// expected result, title, button order, default button and icon. When the default mask is 0, the
// table expects the first button to be the default.
TEST_F(QtMessage, ButtonsDefaultEscapeAndIconPerKind) {
    using K = ui::MessageKind;
    const struct {
        K kind;
        ui::ButtonMask buttons, defaults, cancels;
        const char* action;
        const char* then;
        int result;
        const char* title;
        std::vector<std::string> order;
        const char* defaultButton;
        bool icon;
    } cases[] = {
        {K::Error, ui::OK, 0, 0, "Escape", "", 1, "B\u0142\u0105d", {"OK"}, "OK", true},
        {K::Confirmation,
         ui::Tak | ui::Nie,
         ui::Tak,
         0,
         "Escape",
         "",
         7,
         "Potwierdzenie",
         {"Tak", "Nie"},
         "Tak",
         true},
        {K::Confirmation,
         ui::Tak | ui::Nie,
         ui::Tak,
         0,
         "Enter",
         "",
         6,
         "Potwierdzenie",
         {"Tak", "Nie"},
         "Tak",
         true},
        {K::Warning,
         ui::Tak | ui::Nie | ui::Anuluj,
         0,
         0,
         "Escape",
         "",
         2,
         "Ostrze\u017cenie",
         {"Tak", "Nie", "Anuluj"},
         "Tak",
         true},
        // mask 112: Ponow is default, nothing answers Escape
        {K::Information,
         ui::Przerwij | ui::Ponow | ui::Ignoruj,
         0,
         0,
         "Escape",
         "Ignoruj",
         5,
         "Informacja",
         {"Przerwij", "Ponow", "Ignoruj"},
         "Ponow",
         true},
        {K::Confirmation,
         ui::Tak | ui::Nie,
         ui::Nie,
         ui::Nie,
         "Enter",
         "",
         7,
         "Potwierdzenie",
         {"Tak", "Nie"},
         "Nie",
         true},
        // Pomoc keeps it open
        {K::Custom, ui::OK | ui::Pomoc, 0, 0, "Pomoc", "OK", 1, "", {"OK", "Pomoc"}, "OK", false},
        {K::Warning,
         ui::OK | ui::Anuluj,
         0,
         0,
         "close",
         "",
         2,
         "Ostrze\u017cenie",
         {"OK", "Anuluj"},
         "OK",
         true},
    };
    // As traced from the rows: Escape on Tak|Nie with no cancel mask is expected to return 7.
    // Escape on Tak|Nie|Anuluj returns 2. The close box on OK|Anuluj also returns 2.
    for (const auto& c : cases) {
        const std::string label = std::string(c.title) + " " + c.action;
        EXPECT_EQ(answer(c.kind, c.buttons, c.defaults, c.cancels, c.action, c.then), c.result)
            << label;
        ASSERT_TRUE(seen_.shown) << label;
        // The Custom row has an empty title, so its title is not compared.
        if (*c.title != '\0') {
            EXPECT_EQ(seen_.title, c.title) << label;
        }
        EXPECT_EQ(seen_.buttons, c.order) << label;
        EXPECT_EQ(seen_.defaultButton, c.defaultButton) << label;
        // Focus is expected on the same button that is the default, so Enter answers with the
        // default.
        EXPECT_EQ(seen_.focus, c.defaultButton) << label;
        EXPECT_EQ(seen_.icon, c.icon) << label;
        // Every kind is expected to stay on top of other windows.
        EXPECT_TRUE(seen_.onTop) << label;
    }
}

// The size is the shared computation's, from the measurements of the font
// the dialog uses; a long message wraps at half the screen.
TEST_F(QtMessage, SizedByTheSharedComputation) {
    // The layout is recomputed here from the font the dialog is expected to use. The test's
    // numbers only match if both sides measure with the same metrics.
    const QFont font = QApplication::font("QMessageBox");
    const QFontMetrics m(font);
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const struct {
        std::string text;
        ui::ButtonMask buttons;
    } cases[] = {
        {"Kr\xF3tko", ui::OK},
        {[] {
             std::string words;
             // The 18-character phrase repeated 40 times gives 720 characters, long enough to wrap
             // at half the screen width.
             for (int i = 0; i < 40; ++i) words += "drukarka fiskalna ";
             return words;
         }(),
         ui::Tak | ui::Nie | ui::Anuluj},
        {std::string("Linia\r\ndruga linia\tpo tabulatorze"),
         ui::TakDlaWszystkich | ui::NieDlaWszystkich},
    };
    for (const auto& c : cases) {
        seen_ = Seen();
        steps({[&] {
                   if (QWidget* d = dialog()) seen_ = look(d);
               },
               [&] {
                   if (QWidget* d = dialog()) d->close();
               }});
        ui::showMessageDialog(c.text, ui::MessageKind::Warning, c.buttons);
        ASSERT_TRUE(seen_.shown);
        // Converted from the single-byte code page to UTF-8 before measuring, as the dialog shows
        // converted text.
        const QString shown = QString::fromUtf8(platform::cp1250ToUtf8(c.text).c_str());
        // The width is capped at half the screen while the height is practically unbounded, so
        // wrapping is decided only by the width.
        const QRect r = m.boundingRect(QRect(0, 0, screenWidth / 2, 1 << 20),
                                       Qt::TextWordWrap | Qt::TextExpandTabs, shown);
        ui::MessageLayoutInput in;
        // The width of ui::kAlphabet and one line's height are the font measurements the shared
        // computation scales from.
        in.alphabet = {m.horizontalAdvance(ui::kAlphabet), m.height()};
        in.message = {r.width(), r.height()};
        in.hasIcon = true;
        // Each caption is measured as displayed, plus 8 pixels. This must match what the dialog
        // passes, or the computed sizes differ.
        for (const auto& b : ui::buttonsOf(c.buttons))
            in.buttonCaptionWidths.push_back(
                m.horizontalAdvance(QString::fromUtf8(
                    platform::cp1250ToUtf8(ui::displayCaption(b.caption)).c_str())) +
                8);
        const ui::MessageLayout layout = ui::messageLayout(in);
        // Both the client size and the message label's rectangle must equal the shared layout
        // exactly.
        EXPECT_EQ(seen_.size, QSize(layout.client.width, layout.client.height)) << c.text;
        EXPECT_EQ(seen_.message,
                  QRect(layout.text.x, layout.text.y, layout.text.width, layout.text.height));
        EXPECT_LE(r.width(), screenWidth / 2);
    }
}

// A script plays the person, so in a scripted run a dialog it did not answer
// takes LEDGIX_UI_ANSWERS, then its default button, as on the console, and
// no window waits for anyone; without a script the same dialog is shown.
TEST_F(QtMessage, AScriptedRunAnswersEveryDialogUnseen) {
    // A script holding only a comment plays no form, but the run still counts as scripted.
    useScript("# no form is played\n");
    setenv("LEDGIX_UI_ANSWERS", "7", 1);
    bool shown = false;
    // This lone step closes any dialog that does appear and flags it. In the scripted calls it
    // must find none.
    steps({[&] {
        if (QWidget* d = dialog()) {
            shown = true;
            d->close();
        }
    }});
    const auto ask = [] {
        return ui::showMessageDialog("Zapisa\xE6?", ui::MessageKind::Confirmation,
                                     ui::Tak | ui::Nie | ui::Anuluj);
    };
    // The first call takes the answer from LEDGIX_UI_ANSWERS. The second is expected to fall back
    // to the default button, Tak, which gives 6.
    EXPECT_EQ(ask(), 7);
    EXPECT_EQ(ask(), 6);
    EXPECT_FALSE(shown);
    // Without a script the run is unscripted, so the third call shows the dialog. The step closes
    // it with the close box, giving 2.
    unsetenv("LEDGIX_UI_SCRIPT");
    EXPECT_EQ(ask(), 2);  // shown, closed with its close box
    EXPECT_TRUE(shown);
    // Each dialog writes a log line, and the first two carry the unseen answers 7 and 6.
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"result\": 7"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"result\": 6"), std::string::npos) << lines[1];
}

}  // namespace
