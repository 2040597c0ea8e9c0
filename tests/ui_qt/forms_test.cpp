// Forms on Qt widgets: a script plays them as it plays the console, and a
// person's mouse and keys on the real widgets report the same actions, so
// both give the console's log lines.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "qt_fixture.h"
#include "tests/ui/demo_form.h"

namespace {

using ::testing::HasSubstr;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Log lines compared one by one, so a difference names its line.
void expectSameLines(const std::vector<std::string>& windows,
                     const std::vector<std::string>& console, const std::string& label) {
    EXPECT_EQ(windows.size(), console.size()) << label;
    for (size_t i = 0; i < std::min(windows.size(), console.size()); ++i)
        if (windows[i] != console[i]) {
            ADD_FAILURE() << label << "\nline " << i << " on Qt:\n"
                          << windows[i] << "\non the console:\n"
                          << console[i];
            return;
        }
}

class QtForms : public QtTest {
  protected:
    // The demo form played by `script` in a mode; the log's lines.
    std::vector<std::string> played(const char* mode, const std::string& script) {
        std::filesystem::remove(logPath_);
        unsetenv("LEDGIX_UI_SCRIPT_POSITION");
        unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
        setenv("LEDGIX_UI", mode, 1);
        useScript("form TfrmDemo\n" + script);
        auto form = demo::demoForm();
        demo::DemoLogic logic;
        CaptureStderr();
        ui::runForm(form, logic);
        GetCapturedStderr();
        return logLines();
    }
};

TEST_F(QtForms, AScriptGivesTheConsolesLogLines) {
    const char* scripts[] = {
        // choices, typing, a tab, a check box, a date; the confirmation answered
        "select cmbPort kavrel.dll (Optimus VIVO)\nset edTimeOut 12\n"
        "select pgcUstawienia Stawki VAT\ncheck cbAktywna 1\nset medStawka -5,25\n"
        "set edKasjer Kowalski\nselect rgrRodzaj #1\nset dtpMiesiac 2024-03\n"
        "select ListBox1 POSNET THERMAL\nset dtpOd 2024-02-29\nanswer 6\nclick btnOk\n",
        // refused lines: disabled, hidden, another page, too long, read-only
        "set medStawka 5\nset dtpMiesiac 2024-03\ncheck cbAktywna 1\n"
        "select pgcUstawienia #1\nset edKasjer Kowalskiewicz\nset edGotowka 5\n"
        "select cmbPort COM9\nkey form Escape\n",
        // a handler's error message, keys, the close box (messages answered
        // by the script)
        "answer 1\nclick btnInfo\nkey edKasjer Enter\nanswer 1\nkey btnInfo Enter\n"
        "set edTimeOut 0\nanswer 1\nkey form Enter\nclose\n",
    };
    for (const char* script : scripts) {
        const auto console = played("console", script);
        const auto windows = played("gui", script);
        ASSERT_GT(console.size(), 3u) << script;
        expectSameLines(windows, console, script);
    }
}

TEST_F(QtForms, TheWidgetsAreNamedAfterTheComponentsAndShowTheirState) {
    auto form = demo::demoForm();
    demo::DemoLogic logic;
    struct Seen {
        bool shown = false;
        std::string title, okText, portTip, timeoutMask;
        bool okDefault = false, rateEnabled = true, monthVisible = true, fixedSize = false;
        bool onTop = false;
        QString status;
    } seen;
    form.controls[2].hint = "Port szeregowy";
    steps({[&] {
        QWidget* w = window("TfrmDemo");
        if (w == nullptr) return;
        seen.shown = true;
        seen.title = w->windowTitle().toStdString();
        seen.fixedSize = w->minimumSize() == w->maximumSize();
        seen.onTop = (w->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        auto* ok = w->findChild<QPushButton*>("btnOk");
        seen.okText = ok->text().toStdString();
        seen.okDefault = ok->isDefault();
        seen.portTip = w->findChild<QComboBox*>("cmbPort")->toolTip().toStdString();
        seen.rateEnabled = w->findChild<QLineEdit*>("medStawka")->isEnabled();
        seen.monthVisible = !w->findChild<QWidget*>("dtpMiesiac")->isHidden();
        seen.status = w->findChild<QWidget*>("sbStatus")->findChild<QLabel*>()->text();
        QTest::keyClick(w->findChild<QPushButton*>("btnAnuluj"), Qt::Key_Escape);
    }});
    EXPECT_EQ(ui::runForm(form, logic), ui::mrCancel);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Ustawienia drukarki");
    EXPECT_TRUE(seen.fixedSize);
    EXPECT_TRUE(seen.onTop);
    EXPECT_EQ(seen.okText, "O&K");  // the accelerator as Qt marks it
    EXPECT_TRUE(seen.okDefault);
    EXPECT_EQ(seen.portTip, "Port szeregowy");
    EXPECT_FALSE(seen.rateEnabled);
    EXPECT_FALSE(seen.monthVisible);
    EXPECT_EQ(seen.status, "Wybierz port");  // set by the shown handler
}

// A colour a handler gives a caption is what the widget paints it in; the
// style's own comes back with kDefaultColor.
TEST_F(QtForms, ColoursReachTheWidgets) {
    struct Colouring : demo::DemoLogic {
        void shown(ui::FormView& v) override {
            demo::DemoLogic::shown(v);
            v.setColor("lbPort", ui::rgb(0, 128, 64));
            v.setColor("sbStatus", ui::rgb(255, 0, 128));
            v.setColor("sbStatus", ui::kDefaultColor);
            label = v.color("lbPort");
            status = v.color("sbStatus");
        }
        int label = 0, status = 0;
    } logic;
    auto form = demo::demoForm();
    QColor labelColor, statusColor, styleColor;
    steps({[&] {
        QWidget* w = window("TfrmDemo");
        if (w == nullptr) return;
        labelColor = w->findChild<QLabel*>("lbPort")->palette().color(QPalette::WindowText);
        statusColor = w->findChild<QWidget*>("sbStatus")
                          ->findChild<QLabel*>()
                          ->palette()
                          .color(QPalette::WindowText);
        styleColor = w->palette().color(QPalette::WindowText);
        w->close();
    }});
    EXPECT_EQ(ui::runForm(form, logic), ui::mrCancel);
    EXPECT_EQ(labelColor, QColor(0, 128, 64));
    EXPECT_EQ(statusColor, styleColor);
    EXPECT_EQ(logic.label, ui::rgb(0, 128, 64));
    EXPECT_EQ(logic.status, ui::kDefaultColor);
}

// The form's size comes from what it shows: a list box filled only by the
// shown handler is six entries high, every tab's caption stays whole (no
// scrolling tab bar), and a long sentence wraps instead of widening the form.
TEST_F(QtForms, FormsFitWhatTheyShow) {
    ui::FormDescription form;
    form.name = "TfrmFit";
    form.caption = "Dopasowanie";
    auto pages = ui::tabs("pgcRaporty", {"&1. Raporty okresowe wed\xB3ug dat",
                                         "&2. Raporty okresowe wed\xB3ug numer\xF3w"});
    auto printers = ui::list("ListBox1", {}, 1);
    printers.kind = ui::ControlKind::ListBox;
    printers.parent = "pgcRaporty";
    const std::string sentence =
        "Zmiana sposobu obs\xB3ugi b\xB3\xEA"
        "d\xF3w przez drukark\xEA. Komunikaty o b\xB3\xEA"
        "dach zostaj\xB9 zablokowane. Po wyst\xB9pieniu b\xB3\xEA"
        "du dalsze przetwarzanie nie jest blokowane.";
    auto note = ui::label("lbOpis", sentence, 2);
    note.parent = "pgcRaporty";
    auto exit = ui::button("btnWyjscie",
                           "Wyj\x9C"
                           "cie",
                           3);
    exit.isCancel = true;
    exit.modalResult = ui::mrCancel;
    form.controls = {pages, printers, note, exit};
    struct Fill : ui::FormLogic {
        void shown(ui::FormView& v) override {
            v.setItems("ListBox1", {"Aktywna drukarka", "POSNET THERMAL", "OPTIMUS VIVO"});
        }
    } logic;
    struct {
        bool shown = false;
        int listHeight = 0, rowHeight = 0, windowWidth = 0, sentenceWidth = 0;
        bool tabsWhole = false;
    } seen;
    steps({[&] {
        QWidget* w = window("TfrmFit");
        if (w == nullptr) return;
        seen.shown = true;
        auto* list = w->findChild<QListWidget*>("ListBox1");
        seen.listHeight = list->height();
        seen.rowHeight = list->fontMetrics().lineSpacing();
        seen.windowWidth = w->width();
        auto* label = w->findChild<QLabel*>("lbOpis");
        seen.sentenceWidth = label->fontMetrics().horizontalAdvance(label->text());
        QTabBar* bar = w->findChild<QTabWidget*>("pgcRaporty")->tabBar();
        seen.tabsWhole = true;
        for (int i = 0; i < bar->count(); ++i)
            seen.tabsWhole =
                seen.tabsWhole && bar->rect().contains(bar->tabRect(i)) &&
                bar->tabRect(i).width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        w->close();
    }});
    EXPECT_EQ(ui::runForm(form, logic), ui::mrCancel);
    ASSERT_TRUE(seen.shown);
    EXPECT_GE(seen.listHeight, seen.rowHeight * 6);
    EXPECT_TRUE(seen.tabsWhole);
    EXPECT_LT(seen.windowWidth, seen.sentenceWidth);
}

// LEDGIX_UI_PICTURES: the form once per tab, the message dialog and the wait
// window saved as pictures, for a README or a reader without a screen.
TEST_F(QtForms, PicturesOfEveryWindow) {
    const auto pictures = dir_ / "pictures";
    std::filesystem::create_directories(pictures);
    setenv("LEDGIX_UI_PICTURES", pictures.c_str(), 1);
    played("gui", "select pgcUstawienia #1\n");
    unsetenv("LEDGIX_UI_SCRIPT");  // a scripted run would answer the dialog unseen
    steps({[] {
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    }});
    ui::showMessageDialog("Brak papieru", ui::MessageKind::Warning, ui::OK);
    ui::showWaitWindow("Drukowanie raportu", true);
    ui::hideWaitWindow();
    unsetenv("LEDGIX_UI_PICTURES");
    const auto image = [&](const char* name) { return QImage((pictures / name).c_str()); };
    const QImage first = image("TfrmDemo-pgcUstawienia-0.png");
    const QImage second = image("TfrmDemo-pgcUstawienia-1.png");
    EXPECT_FALSE(image("TfrmDemo.png").isNull());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);  // each tab shows its own controls
    EXPECT_FALSE(image("message-warning.png").isNull());
    EXPECT_EQ(image("wait-bar.png").size(), QSize(294, 94 + 16));
}

// A person's mouse and keys on the widgets, and the same actions as script
// lines on the console: the same handlers run and the same lines are logged.
TEST_F(QtForms, APersonsActionsLogWhatTheSameScriptLogs) {
    const std::string script =
        "select ListBox1 POSNET THERMAL\n"
        "select cmbPort COM1\n"
        "set edTimeOut 1\nset edTimeOut 12\n"
        "select pgcUstawienia Stawki VAT\n"
        "check cbAktywna 1\n"
        "set medStawka 7\n"
        "key edKasjer Escape\n"
        "select rgrRodzaj Szczeg\u00f3\u0142owy\n"
        "click btnInfo\n"
        "answer 6\n"
        "key form Enter\n";
    const auto console = played("console", script);

    std::filesystem::remove(logPath_);
    unsetenv("LEDGIX_UI_SCRIPT");
    setenv("LEDGIX_UI", "gui", 1);
    auto form = demo::demoForm();
    demo::DemoLogic logic;
    auto in = [](const char* name) { return child<QWidget>("TfrmDemo", name); };
    auto press = [](QWidget* w, Qt::Key key) {
        w->setFocus();
        QTest::keyClick(w, key);
    };
    auto clickModal = [](const char* button) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog != nullptr && dialog->objectName() == "TfrmOknoDlg")
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    };
    steps({
        // Tabbing into a list box chooses nothing.
        [&] { in("ListBox1")->setFocus(Qt::TabFocusReason); },
        [&] {
            auto* list = static_cast<QListWidget*>(in("ListBox1"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
        },
        [&] { press(in("cmbPort"), Qt::Key_Down); },
        [&] {
            auto* edit = static_cast<QLineEdit*>(in("edTimeOut"));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, "12");
        },
        [&] {
            auto* tabs = static_cast<QTabWidget*>(in("pgcUstawienia"));
            auto* bar = tabs->findChild<QTabBar*>();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        },
        [&] { QTest::mouseClick(in("cbAktywna"), Qt::LeftButton, {}, QPoint(6, 6)); },
        [&] { QTest::keyClicks(in("medStawka"), "7"); },
        [&] { press(in("edKasjer"), Qt::Key_Escape); },
        [&] {
            auto* second = in("rgrRodzaj")->findChildren<QAbstractButton*>().at(1);
            QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(6, second->height() / 2));
        },
        [&] { QTest::mouseClick(in("btnInfo"), Qt::LeftButton); },  // an error message opens
        [&] { clickModal("OK"); },
        [&] { press(window("TfrmDemo"), Qt::Key_Return); },  // the confirmation opens
        [&] { clickModal("Tak"); },
    });
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form, logic), ui::mrOk);
    GetCapturedStderr();
    EXPECT_TRUE(stepsDone());
    expectSameLines(logLines(), console, "a person");
}

}  // namespace
