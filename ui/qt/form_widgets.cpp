/*
 * Builds a fixed-size Qt dialog from a flat description of named components, keeps one Control
 * record per component, and reports what a person does through the caller's callback. createForm
 * builds the widgets in description order, placing each in a row layout of its parent's page, then
 * links labels to their controls, applies the starting values and pushes rows of buttons to the
 * right. The text, value and item calls find a component by name, where a null or empty name means
 * the form itself, and change widgets under Applying so that the signals they fire are not
 * reported. The calls go in the order createForm, then runForm, which shows the dialog and waits
 * until closeForm, then destroyForm, which deletes the window and the handle.
 */
#include "ui/qt/form_widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/qt/application.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_text.h"

namespace ledgix_qt {
namespace {

// A null pointer becomes an empty string.
QString qs(const char* utf8) {
    return QString::fromUtf8(utf8 != nullptr ? utf8 : "");
}
// QString::fromUtf8 on c_str() reads up to the first NUL, so any text after an embedded NUL is
// dropped.
QString qs(const std::string& utf8) {
    return QString::fromUtf8(utf8.c_str());
}
std::string str(const QString& text) {
    return text.toUtf8().toStdString();
}

// Line breaks as a label shows them.
QString lines(const QString& caption) {
    // "\r\n" is replaced first so that a CR LF pair becomes one break and not two; a lone '\r'
    // follows. For example "a\r\nb\rc" becomes "a\nb\nc".
    QString out = caption;
    out.replace("\r\n", "\n");
    out.replace('\r', '\n');
    return out;
}

// Name of the dynamic property that carries each component's name on its widget. KeyFilter walks
// up from the widget that has the focus to find it, and the button-row pass in createForm reads it
// to look up the component's kind.
constexpr const char* kComponent = "ledgixComponent";
// A label longer than this many characters wraps at words.
constexpr int kLongLabel = 60;

// The library's record of one component. caption, hint and text keep what was last set, so the
// getters return that and not what the widget shows, except where textOf reads the widget itself.
// The widgets belong to Qt's parent chain and not to this record.
struct Control {
    std::string name;
    int kind = LEDGIX_UI_LABEL;
    QWidget* widget = nullptr;  // the component's widget (object name = name)
    std::string caption, hint, text;
    int checked = 0;
    // setValue stores only the low 24 bits, or -1.
    int color = -1;  // 0x00BBGGRR, -1 the style's
    bool editable = false;
    bool monthPicker = false;
    QButtonGroup* radios = nullptr;                 // radio groups
    QVBoxLayout* radioLayout = nullptr;             // radio groups
    QLabel* statusText = nullptr;                   // status bars
    // pages and rows run in parallel: rows[i] holds the rows of pages[i], and addPage grows both
    // together.
    std::vector<QVBoxLayout*> pages;                // containers: one layout per page
    std::vector<std::map<int, QHBoxLayout*>> rows;  // containers: rows per page
};

}  // namespace
}  // namespace ledgix_qt

class FormWindow;

// One handle per form, made by createForm and freed by destroyForm. Widget lambdas capture
// references to the handle and to entries of controls; a std::map keeps the address of every entry
// fixed as more are inserted, and the captured &c relies on that.
struct LedgixUiFormHandle {
    std::string name;
    std::string caption;
    // A QPointer becomes null if the dialog is deleted, which is why every use checks it first.
    QPointer<QDialog> window;
    std::map<std::string, ledgix_qt::Control> controls;
    // getText and getItem return pointers into this string, each valid until the next such call on
    // the same handle.
    std::string returned;   // the last text handed out
    bool applying = false;  // the library sets a property: no person acts
    bool closed = false;
    // Set only while runForm waits, so that closeForm can end the wait.
    QEventLoop* loop = nullptr;
    LedgixUiActionCallback callback = nullptr;
    void* context = nullptr;
    // Its kind is -1, so none of the per-kind switches treat it as a control; find returns it for
    // a null or empty name.
    ledgix_qt::Control form;  // the form itself: rows of the top level
    // The KeyFilter, installed on every widget of the form by watchKeys.
    std::unique_ptr<QObject> keys;

    // What a person did, reported when a person runs the form.
    void report(int kind, const std::string& control, const std::string& description, int key = 0) {
        // Nothing is reported while a library call applies a change, before runForm has set a
        // callback, or once closeForm has run.
        if (applying || callback == nullptr || closed) return;
        // The string pointers point into control and description, so they are valid only while the
        // callback runs.
        const LedgixUiAction action{kind, control.c_str(), key, description.c_str()};
        callback(context, &action);
    }
};

namespace ledgix_qt {
namespace {

// The property calls of the library change widgets without a person acting.
class Applying {
  public:
    // Saves the previous flag and restores it on destruction, so nested uses leave the flag set
    // until the outermost one ends.
    explicit Applying(LedgixUiFormHandle& f) : f_(f), was_(f.applying) { f_.applying = true; }
    ~Applying() { f_.applying = was_; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;

  private:
    LedgixUiFormHandle& f_;
    bool was_;
};

// The form's window: the close box and keys are reported, never acted on.
class FormWindow final : public QDialog {
  public:
    // Stays above other windows and has only a title and a close box; the last flag keeps it from
    // being resized on Windows.
    FormWindow(LedgixUiFormHandle& f)
        : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
          f_(f) {}
    void reject() override {}   // Escape is reported by the key filter
    void done(int) override {}  // only closeForm ends the form

  protected:
    // Ignoring the event keeps the window open; the caller decides whether to end the form by
    // calling closeForm.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        f_.report(LEDGIX_UI_ACTION_CLOSE, "", "close");
    }

  private:
    LedgixUiFormHandle& f_;
};

// Enter and Escape on any widget of the form, reported with the component
// that holds the focus ("form" when none does).
class KeyFilter final : public QObject {
  public:
    explicit KeyFilter(LedgixUiFormHandle& f) : f_(f) {}

  protected:
    // Only presses of Return, Enter and Escape are taken; every other event passes on. Returning
    // true keeps the key from reaching the widget, the dialog's default button and QDialog's
    // Escape handling. The walk up the parents names the nearest component, so a radio button
    // reports its group; a widget inside no component reports an empty control and the description
    // "key form ...". The key codes sent are 13 and 27.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Escape) return false;
        std::string component;
        for (QObject* at = watched; at != nullptr; at = at->parent()) {
            const QVariant name = at->property(kComponent);
            if (name.isValid()) {
                component = str(name.toString());
                break;
            }
        }
        const std::string target = component.empty() ? "form" : component;
        f_.report(LEDGIX_UI_ACTION_KEY, component, "key " + target + (enter ? " Enter" : " Escape"),
                  enter ? 13 : 27);
        return true;
    }

  private:
    LedgixUiFormHandle& f_;
};

// Covers only the widgets that exist at the time of the call, so widgets created later need their
// own call, as rebuildRadios makes for each new button.
void watchKeys(LedgixUiFormHandle& f, QWidget* widget) {
    widget->installEventFilter(f.keys.get());
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(f.keys.get());
}

// A null handle gives null, a null or empty name gives the form, and an unknown name gives null.
Control* find(LedgixUiFormHandle* f, const char* control) {
    if (f == nullptr) return nullptr;
    if (control == nullptr || *control == '\0') return &f->form;
    const auto it = f->controls.find(control);
    return it == f->controls.end() ? nullptr : &it->second;
}

bool isContainer(int kind) {
    return kind == LEDGIX_UI_PANEL || kind == LEDGIX_UI_GROUP || kind == LEDGIX_UI_TABS;
}

bool isButton(int kind) {
    return kind == LEDGIX_UI_BUTTON || kind == LEDGIX_UI_BITMAP_BUTTON;
}

// The layout of one row of a container's page, made when first needed and
// kept in row order.
QHBoxLayout* rowOf(Control& container, int page, int row) {
    // A page number outside the container's pages falls back to its first page.
    if (page < 0 || page >= static_cast<int>(container.pages.size())) page = 0;
    auto& rows = container.rows[static_cast<size_t>(page)];
    if (auto it = rows.find(row); it != rows.end()) return it->second;
    auto* layout = new QHBoxLayout;
    // position counts the existing rows with lower numbers, so the rows stay sorted by number
    // whatever order they are made in, and the stretch from addPage stays last. For example, with
    // rows 0 and 5 present, row 3 goes in at position 1, between them.
    int position = 0;
    for (const auto& [number, ignored] : rows)
        if (number < row) ++position;
    container.pages[static_cast<size_t>(page)]->insertLayout(position, layout);
    rows.emplace(row, layout);
    return layout;
}

void addPage(Control& container, QWidget* owner) {
    // The owner widget takes this layout as its own.
    auto* layout = new QVBoxLayout(owner);
    layout->addStretch(1);  // rows go above it, so a short page keeps its rows at the top
    container.pages.push_back(layout);
    container.rows.emplace_back();
}

// With allowNegative set, digitsBefore 5 and digitsAfter 2, the pattern is
// "-?\d{0,5}([.,]\d{0,2})?", which takes "-123,4". Every part may be empty, so a half-typed number
// is still accepted.
QString numberPattern(const LedgixUiControl& c) {
    QString pattern = c.allowNegative ? "-?" : "";
    pattern += QString("\\d{0,%1}").arg(c.digitsBefore);
    if (c.digitsAfter > 0) pattern += QString("([.,]\\d{0,%1})?").arg(c.digitsAfter);
    return pattern;
}

// A display format from the description wins; otherwise a month picker shows month and year, and
// any other date field shows the locale's short format.
QString dateFormat(const Control& c, const char* displayFormat) {
    const QString given = qs(displayFormat);
    if (!given.isEmpty()) return given;
    return c.monthPicker ? QStringLiteral("MM.yyyy") : QLocale().dateFormat(QLocale::ShortFormat);
}

// A date control's text as the library keeps it: yyyy-mm-dd.
std::string dateText(const QDate& date, bool month) {
    // A month picker always keeps day 1, so a day of 17 in any month is stored as that month's 01.
    const QDate d = month ? QDate(date.year(), date.month(), 1) : date;
    return str(d.toString("yyyy-MM-dd"));
}

// A list box six entries high (whether or not it holds any yet), as wide as
// its widest entry and never narrower than twenty characters.
void fitListBox(QListWidget* list) {
    // The height is six line spacings, the frame and 4 pixels. The width is the larger of twenty
    // average characters and the widest entry, plus the frame, the scroll bar's width and 8
    // pixels. setItems calls this again so the width follows the new entries.
    const QFontMetrics metrics = list->fontMetrics();
    const int frame = 2 * list->frameWidth();
    list->setFixedHeight(metrics.lineSpacing() * 6 + frame + 4);
    int widest = metrics.averageCharWidth() * 20;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    list->setMinimumWidth(widest + frame + list->verticalScrollBar()->sizeHint().width() + 8);
}

// The chosen entry of a list box: the selected one (its focus frame may
// stand on another).
int selectedRow(const QListWidget* list) {
    // The first selected row, or -1 when nothing is selected.
    const auto rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The old buttons are taken out of the group before they are deleted, so the new ids run 0 to n-1
// and match the item indexes that setIndexOf, indexOf, itemCount and itemText use. The new buttons
// are parented to c.widget, which must already be the group box.
void rebuildRadios(LedgixUiFormHandle& f, Control& c, const std::vector<QString>& items) {
    for (QAbstractButton* b : c.radios->buttons()) {
        c.radios->removeButton(b);
        delete b;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], c.widget);
        c.radioLayout->addWidget(b);
        c.radios->addButton(b, static_cast<int>(i));
        watchKeys(f, b);
    }
}

// Applies an index to the widget of each kind that has entries; other kinds ignore it.
void setIndexOf(Control& c, int index) {
    switch (c.kind) {
        case LEDGIX_UI_LIST:
            static_cast<QComboBox*>(c.widget)->setCurrentIndex(index);
            break;
        case LEDGIX_UI_LISTBOX: {
            auto* list = static_cast<QListWidget*>(c.widget);
            // Clearing first means setCurrentRow leaves only that row selected; an index of -1
            // leaves the list with nothing selected.
            list->clearSelection();
            list->setCurrentRow(index);
            break;
        }
        case LEDGIX_UI_RADIO:
            // An index with no button unchecks the checked one; an exclusive group does not let
            // its checked button be turned off, so exclusivity is suspended around the change.
            if (QAbstractButton* b = c.radios->button(index)) {
                b->setChecked(true);
            } else if (QAbstractButton* on = c.radios->checkedButton()) {
                c.radios->setExclusive(false);
                on->setChecked(false);
                c.radios->setExclusive(true);
            }
            break;
        case LEDGIX_UI_TABS: {
            auto* tabs = static_cast<QTabWidget*>(c.widget);
            // A page control ignores an index outside its pages.
            if (index >= 0 && index < tabs->count()) tabs->setCurrentIndex(index);
            break;
        }
        default:
            break;
    }
}

// A list box gives its selected row, not the row with the focus frame; a radio group gives -1 when
// no button is checked, and so does any kind without entries.
int indexOf(const Control& c) {
    switch (c.kind) {
        case LEDGIX_UI_LIST:
            return static_cast<QComboBox*>(c.widget)->currentIndex();
        case LEDGIX_UI_LISTBOX:
            return selectedRow(static_cast<QListWidget*>(c.widget));
        case LEDGIX_UI_RADIO:
            return c.radios->checkedId();
        case LEDGIX_UI_TABS:
            return static_cast<QTabWidget*>(c.widget)->currentIndex();
        default:
            return -1;
    }
}

// The entries of a list, list box, radio group or page control.
int itemCount(const Control& c) {
    switch (c.kind) {
        case LEDGIX_UI_LIST:
            return static_cast<QComboBox*>(c.widget)->count();
        case LEDGIX_UI_LISTBOX:
            return static_cast<QListWidget*>(c.widget)->count();
        case LEDGIX_UI_RADIO: {
            int n = 0;
            while (c.radios->button(n) != nullptr) ++n;
            return n;
        }
        case LEDGIX_UI_TABS:
            return static_cast<QTabWidget*>(c.widget)->count();
        default:
            return 0;
    }
}

// One entry; `i` is in range.
QString itemText(const Control& c, int i) {
    switch (c.kind) {
        case LEDGIX_UI_LIST:
            return static_cast<QComboBox*>(c.widget)->itemText(i);
        case LEDGIX_UI_LISTBOX:
            return static_cast<QListWidget*>(c.widget)->item(i)->text();
        case LEDGIX_UI_RADIO:
            return c.radios->button(i)->text();
        case LEDGIX_UI_TABS:
            return static_cast<QTabWidget*>(c.widget)->tabText(i);
        default:
            return {};
    }
}

// Labels, buttons, check boxes and the titles of radio and group boxes show the caption; for the
// form it becomes the window title. Other kinds only keep it in their record.
void showCaption(LedgixUiFormHandle& f, Control& c) {
    const QString caption = qs(c.caption);
    switch (c.kind) {
        case LEDGIX_UI_LABEL: {
            auto* label = static_cast<QLabel*>(c.widget);
            // A label shows its accelerator only when it leads to a control.
            label->setText(lines(label->buddy() != nullptr ? caption : plain(caption)));
            // A sentence wraps instead of widening the form to its length.
            label->setWordWrap(plain(caption).size() > kLongLabel);
            break;
        }
        case LEDGIX_UI_BUTTON:
        case LEDGIX_UI_BITMAP_BUTTON:
        case LEDGIX_UI_CHECK:
            static_cast<QAbstractButton*>(c.widget)->setText(lines(caption));
            break;
        case LEDGIX_UI_RADIO:
        case LEDGIX_UI_GROUP:
            static_cast<QGroupBox*>(c.widget)->setTitle(caption);
            break;
        default:
            if (&c == &f.form && f.window) f.window->setWindowTitle(plain(caption));
            break;
    }
}

// The caption's or text's colour: the one set, else the style's.
void showColor(Control& c) {
    // A status bar colours its label and not the bar itself.
    QWidget* w = c.statusText != nullptr ? c.statusText : c.widget;
    // The palette starts from the parent's and not from the widget's own, so setting -1 returns to
    // the inherited colours instead of keeping the last colour.
    QPalette palette =
        w->parentWidget() != nullptr ? w->parentWidget()->palette() : QApplication::palette(w);
    if (c.color >= 0) {
        const QColor color = qtColour(static_cast<ui::Colour>(c.color));
        // These three roles cover the text of labels and group titles, of edit fields and of
        // buttons.
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, color);
    }
    w->setPalette(palette);
}

// Edit and number fields, editable lists, date fields and status bars show the text; other kinds
// only keep it. A date field changes only when the text parses as yyyy-MM-dd, otherwise it keeps
// its date.
void showText(Control& c) {
    const QString text = qs(c.text);
    switch (c.kind) {
        case LEDGIX_UI_EDIT:
        case LEDGIX_UI_NUMBER:
            static_cast<QLineEdit*>(c.widget)->setText(text);
            break;
        case LEDGIX_UI_LIST:
            if (c.editable) static_cast<QComboBox*>(c.widget)->setEditText(text);
            break;
        case LEDGIX_UI_DATE: {
            const QDate d = QDate::fromString(text, "yyyy-MM-dd");
            if (d.isValid()) static_cast<QDateEdit*>(c.widget)->setDate(d);
            break;
        }
        case LEDGIX_UI_STATUS:
            c.statusText->setText(text);
            break;
        default:
            break;
    }
}

// Fields a person types into are read from the widget. A date field returns c.text, which
// dateChanged keeps current. A non-editable list returns the entry set at creation or picked by a
// person.
std::string textOf(const Control& c) {
    switch (c.kind) {
        case LEDGIX_UI_EDIT:
        case LEDGIX_UI_NUMBER:
            return str(static_cast<QLineEdit*>(c.widget)->text());
        case LEDGIX_UI_LIST:
            return c.editable ? str(static_cast<QComboBox*>(c.widget)->currentText()) : c.text;
        case LEDGIX_UI_STATUS:
            return str(c.statusText->text());
        default:
            return c.text;
    }
}

// Builds the component's widget and wires what a person does to it.
QWidget* build(LedgixUiFormHandle& f, Control& c, const LedgixUiControl& d) {
    const std::string name = c.name;
    switch (c.kind) {
        case LEDGIX_UI_LABEL: {
            auto* label = new QLabel;
            if (d.bold) {
                QFont bold = label->font();
                bold.setBold(true);
                label->setFont(bold);
            }
            return label;
        }
        case LEDGIX_UI_BUTTON:
        case LEDGIX_UI_BITMAP_BUTTON: {
            auto* button = new QPushButton;
            // With autoDefault off, a button does not become the default just by having the focus;
            // only the button described as default is.
            button->setAutoDefault(false);
            button->setDefault(d.isDefault != 0);
            if (c.kind == LEDGIX_UI_BITMAP_BUTTON) {
                // Cancel takes precedence over default, and a button that is neither gets the
                // apply icon.
                const auto pixmap = d.isCancel    ? QStyle::SP_DialogCancelButton
                                    : d.isDefault ? QStyle::SP_DialogOkButton
                                                  : QStyle::SP_DialogApplyButton;
                button->setIcon(QApplication::style()->standardIcon(pixmap));
            }
            QObject::connect(button, &QPushButton::clicked, [&f, name] {
                f.report(LEDGIX_UI_ACTION_CLICK, name, "click " + name);
            });
            return button;
        }
        case LEDGIX_UI_EDIT:
        case LEDGIX_UI_NUMBER: {
            auto* edit = new QLineEdit;
            if (d.maxLength > 0) edit->setMaxLength(d.maxLength);
            edit->setReadOnly(d.readOnly != 0);
            edit->setAlignment(d.alignment == LEDGIX_UI_ALIGN_RIGHT    ? Qt::AlignRight
                               : d.alignment == LEDGIX_UI_ALIGN_CENTER ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft);
            if (c.kind == LEDGIX_UI_NUMBER) {
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(numberPattern(d)), edit));
                // Room for every digit, the sign and the separator.
                const int chars = d.digitsBefore + d.digitsAfter + 2;
                edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance('0') * chars + 16);
            }
            // textEdited fires only for typing, not for setText, so text set by the library is
            // never reported from here.
            QObject::connect(edit, &QLineEdit::textEdited, [&f, name](const QString& text) {
                f.report(LEDGIX_UI_ACTION_SET, name, "set " + name + " " + str(text));
            });
            return edit;
        }
        case LEDGIX_UI_LIST: {
            auto* combo = new QComboBox;
            combo->setEditable(c.editable);
            for (int i = 0; i < d.itemCount; ++i) combo->addItem(qs(d.items[i]));
            // activated fires only for a person's choice. c.text is updated before the report so
            // that the callback's getText sees the new entry.
            QObject::connect(combo, &QComboBox::activated, [&f, &c, combo, name](int i) {
                c.text = str(combo->itemText(i));
                f.report(LEDGIX_UI_ACTION_SELECT, name,
                         "select " + name + " " + str(plain(combo->itemText(i))));
            });
            if (c.editable)
                QObject::connect(
                    combo->lineEdit(), &QLineEdit::textEdited, [&f, name](const QString& text) {
                        f.report(LEDGIX_UI_ACTION_SET, name, "set " + name + " " + str(text));
                    });
            return combo;
        }
        case LEDGIX_UI_LISTBOX: {
            auto* list = new QListWidget;
            for (int i = 0; i < d.itemCount; ++i) list->addItem(qs(d.items[i]));
            fitListBox(list);
            // A person's choice selects the entry; tabbing into the list only
            // moves its focus frame, which chooses nothing.
            QObject::connect(list, &QListWidget::itemSelectionChanged, [&f, list, name] {
                const int row = selectedRow(list);
                if (row < 0) return;
                f.report(LEDGIX_UI_ACTION_SELECT, name,
                         "select " + name + " " + str(plain(list->item(row)->text())));
            });
            return list;
        }
        case LEDGIX_UI_CHECK: {
            auto* box = new QCheckBox;
            QObject::connect(box, &QCheckBox::clicked, [&f, name](bool on) {
                f.report(LEDGIX_UI_ACTION_CHECK, name, "check " + name + (on ? " 1" : " 0"));
            });
            return box;
        }
        case LEDGIX_UI_RADIO: {
            auto* box = new QGroupBox;
            // The button group and the layout belong to the box.
            c.radios = new QButtonGroup(box);
            c.radioLayout = new QVBoxLayout(box);
            std::vector<QString> items;
            for (int i = 0; i < d.itemCount; ++i) items.push_back(qs(d.items[i]));
            // Set now because rebuildRadios parents the buttons to c.widget; createForm stores the
            // same pointer again when build returns.
            c.widget = box;
            rebuildRadios(f, c, items);
            // idClicked fires only when a person clicks a button.
            QObject::connect(c.radios, &QButtonGroup::idClicked, [&f, &c, name](int id) {
                QAbstractButton* b = c.radios->button(id);
                f.report(LEDGIX_UI_ACTION_SELECT, name,
                         "select " + name + " " + str(plain(b != nullptr ? b->text() : "")));
            });
            return box;
        }
        case LEDGIX_UI_DATE: {
            auto* date = new QDateEdit;
            date->setDisplayFormat(dateFormat(c, d.displayFormat));
            date->setCalendarPopup(!c.monthPicker);
            // dateChanged fires for setDate as well, hence the check of f.applying; in that case
            // setText has already stored c.text.
            QObject::connect(date, &QDateEdit::dateChanged, [&f, &c, name](const QDate& day) {
                if (f.applying) return;
                c.text = dateText(day, c.monthPicker);
                // A month picker reports only the first seven characters, the year and month.
                const std::string shown = c.monthPicker ? c.text.substr(0, 7) : c.text;
                f.report(LEDGIX_UI_ACTION_SET, name, "set " + name + " " + shown);
            });
            return date;
        }
        case LEDGIX_UI_TABS: {
            auto* tabs = new QTabWidget;
            // Every tab's whole caption stays in view: the form is as wide as
            // its tabs, never scrolled or shortened.
            tabs->setUsesScrollButtons(false);
            tabs->setElideMode(Qt::ElideNone);
            for (int i = 0; i < d.itemCount; ++i) {
                auto* page = new QWidget;
                addPage(c, page);
                tabs->addTab(page, qs(d.items[i]));
            }
            // Connected after the pages are added, so building fires no report. An index of -1
            // comes when no tab is left.
            QObject::connect(tabs, &QTabWidget::currentChanged, [&f, tabs, name](int i) {
                if (i < 0) return;
                f.report(LEDGIX_UI_ACTION_SELECT, name,
                         "select " + name + " " + str(plain(tabs->tabText(i))));
            });
            return tabs;
        }
        case LEDGIX_UI_PANEL: {
            auto* panel = new QFrame;
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            addPage(c, panel);
            return panel;
        }
        case LEDGIX_UI_GROUP: {
            auto* group = new QGroupBox;
            addPage(c, group);
            return group;
        }
        case LEDGIX_UI_STATUS: {
            // The size grip is off to match the fixed-size dialog; the label fills the bar and
            // holds the status text.
            auto* bar = new QStatusBar;
            bar->setSizeGripEnabled(false);
            c.statusText = new QLabel;
            bar->addWidget(c.statusText, 1);
            return bar;
        }
        default:
            // An unknown kind gets an empty widget, so the later steps of createForm still have a
            // widget to work on.
            return new QWidget;
    }
}

}  // namespace

// Returns a handle the caller owns and frees with destroyForm, or null when the description is
// rejected. applying is declared after f, so it is destroyed first, while the handle still exists.
LedgixUiFormHandle* createForm(const LedgixUiForm& form) {
    auto f = std::make_unique<LedgixUiFormHandle>();
    Applying applying(*f);
    f->name = form.name != nullptr ? form.name : "";
    f->keys = std::make_unique<KeyFilter>(*f);
    auto* window = new FormWindow(*f);
    f->window = window;
    window->setObjectName(qs(form.name));
    f->form.kind = -1;
    f->form.caption = form.caption != nullptr ? form.caption : "";
    f->form.widget = window;
    // The form's one page is laid out directly on the dialog.
    addPage(f->form, window);
    // The dialog keeps the size its layout asks for: fixed, as the form's.
    f->form.pages.front()->setSizeConstraint(QLayout::SetFixedSize);
    showCaption(*f, f->form);

    // Keeps description order for the buddy pass and the pass that sets starting values.
    std::vector<std::pair<Control*, const LedgixUiControl*>> built;
    for (int i = 0; i < form.controlCount; ++i) {
        const LedgixUiControl& d = form.controls[i];
        const std::string name = d.name != nullptr ? d.name : "";
        Control* parent = find(f.get(), d.parent);
        // A parent must come earlier in the description than its children. The checks reject an
        // empty name, a name already used, an unknown parent and a parent that is not a container.
        // On rejection the window is deleted here and the unique_ptr frees the handle.
        if (name.empty() || f->controls.count(name) != 0 || parent == nullptr ||
            (parent != &f->form && !isContainer(parent->kind))) {
            delete window;  // a description the library should have refused
            return nullptr;
        }
        // operator[] inserts the new entry; its address stays fixed while the map grows.
        Control& c = f->controls[name];
        c.name = name;
        c.kind = d.kind;
        c.caption = d.caption != nullptr ? d.caption : "";
        c.hint = d.hint != nullptr ? d.hint : "";
        c.text = d.text != nullptr ? d.text : "";
        c.checked = d.checked;
        c.editable = d.editable != 0;
        c.monthPicker = d.monthPicker != 0;
        c.widget = build(*f, c, d);
        c.widget->setObjectName(qs(name));
        c.widget->setProperty(kComponent, qs(name));
        // The widget gets its parent when the row layout belongs to the page's widget.
        rowOf(*parent, d.page, d.row)->addWidget(c.widget);
        built.emplace_back(&c, &d);
    }
    // A label leads to the next control of its row (its accelerator focuses it).
    for (size_t i = 0; i < built.size(); ++i) {
        Control& c = *built[i].first;
        const LedgixUiControl& d = *built[i].second;
        // Only the next component in description order counts, and only when it has the same
        // parent, page and row and is neither a label nor a container. qs makes a null parent and
        // an empty one compare equal.
        if (c.kind == LEDGIX_UI_LABEL && i + 1 < built.size()) {
            const LedgixUiControl& next = *built[i + 1].second;
            if (qs(next.parent) == qs(d.parent) && next.page == d.page && next.row == d.row &&
                next.kind != LEDGIX_UI_LABEL && !isContainer(next.kind))
                static_cast<QLabel*>(c.widget)->setBuddy(built[i + 1].first->widget);
        }
    }
    // This pass comes after the buddy pass because showCaption shows a label's text differently
    // once it has a buddy.
    for (auto& [c, d] : built) {
        showCaption(*f, *c);
        showText(*c);
        c->widget->setToolTip(qs(c->hint));
        if (c->kind == LEDGIX_UI_CHECK)
            static_cast<QCheckBox*>(c->widget)->setChecked(d->checked != 0);
        // A non-editable combo box starts with its first entry chosen, so a negative index is
        // applied to clear that choice.
        if (c->kind == LEDGIX_UI_LIST && d->index < 0 && !c->editable) setIndexOf(*c, -1);
        setIndexOf(*c, d->index);
        // showText does not touch a non-editable list, so its stored text is set to the chosen
        // entry here.
        if (c->kind == LEDGIX_UI_LIST && !c->editable && d->index >= 0)
            c->text = str(static_cast<QComboBox*>(c->widget)->itemText(d->index));
        c->widget->setEnabled(d->enabled != 0);
        // Components left visible appear along with the window when runForm shows it.
        if (d->visible == 0) c->widget->setVisible(false);
    }
    // A row of buttons only stands at the right, as dialog buttons do.
    std::vector<Control*> containers = {&f->form};
    for (auto& [name, c] : f->controls)
        if (isContainer(c.kind)) containers.push_back(&c);
    for (Control* container : containers)
        for (auto& rows : container->rows)
            for (auto& [number, row] : rows) {
                // An empty row does not count, and any item that is not a component's widget, such
                // as a nested layout or a stretch, means the row is not buttons only.
                bool buttonsOnly = row->count() > 0;
                for (int i = 0; i < row->count(); ++i) {
                    QWidget* w = row->itemAt(i)->widget();
                    const QVariant component = w != nullptr ? w->property(kComponent) : QVariant();
                    buttonsOnly = buttonsOnly && component.isValid() &&
                                  isButton(f->controls[str(component.toString())].kind);
                }
                // The stretch in front pushes the buttons to the right end of the row.
                if (buttonsOnly) row->insertStretch(0, 1);
            }
    // Installed last, when every widget of the form exists.
    watchKeys(*f, window);
    return f.release();
}

// Returns a pointer into f->returned, or null for an unknown component or property. The form has
// no text of its own, so its TEXT is empty.
const char* getText(LedgixUiFormHandle* f, const char* control, int property) {
    Control* c = find(f, control);
    if (c == nullptr) return nullptr;
    switch (property) {
        case LEDGIX_UI_CAPTION:
            f->returned = c->caption;
            break;
        case LEDGIX_UI_TEXT:
            f->returned = c == &f->form ? std::string() : textOf(*c);
            break;
        case LEDGIX_UI_HINT:
            f->returned = c->hint;
            break;
        default:
            return nullptr;
    }
    return f->returned.c_str();
}

// Returns 0, or -1 for an unknown component or property. The form's TEXT is only stored.
int setText(LedgixUiFormHandle* f, const char* control, int property, const char* value) {
    Control* c = find(f, control);
    if (c == nullptr) return -1;
    Applying applying(*f);
    const std::string text = value != nullptr ? value : "";
    switch (property) {
        case LEDGIX_UI_CAPTION:
            c->caption = text;
            showCaption(*f, *c);
            return 0;
        case LEDGIX_UI_TEXT:
            c->text = text;
            if (c != &f->form) showText(*c);
            return 0;
        case LEDGIX_UI_HINT:
            c->hint = text;
            if (c->widget != nullptr) c->widget->setToolTip(qs(text));
            return 0;
        default:
            return -1;
    }
}

// Returns 0 with the value written, or -1 for an unknown component, a null value pointer or an
// unknown property.
int getValue(LedgixUiFormHandle* f, const char* control, int property, int* value) {
    Control* c = find(f, control);
    if (c == nullptr || value == nullptr) return -1;
    switch (property) {
        case LEDGIX_UI_INDEX:
            *value = indexOf(*c);
            return 0;
        case LEDGIX_UI_CHECKED:
            *value = c->kind == LEDGIX_UI_CHECK
                         ? (static_cast<QCheckBox*>(c->widget)->isChecked() ? 1 : 0)
                         : c->checked;
            return 0;
        case LEDGIX_UI_ENABLED:
            *value = c->widget->testAttribute(Qt::WA_ForceDisabled) ? 0 : 1;
            return 0;
        case LEDGIX_UI_VISIBLE:
            *value = c->widget->isHidden() ? 0 : 1;
            return 0;
        case LEDGIX_UI_COLOR:
            *value = c->color;
            return 0;
        default:
            return -1;
    }
}

// Returns 0, or -1 for an unknown component or property.
int setValue(LedgixUiFormHandle* f, const char* control, int property, int value) {
    Control* c = find(f, control);
    if (c == nullptr) return -1;
    Applying applying(*f);
    switch (property) {
        case LEDGIX_UI_INDEX:
            setIndexOf(*c, value);
            return 0;
        case LEDGIX_UI_CHECKED:
            // Any value other than 0 is stored as 1, for any kind.
            c->checked = value != 0 ? 1 : 0;
            if (c->kind == LEDGIX_UI_CHECK)
                static_cast<QCheckBox*>(c->widget)->setChecked(value != 0);
            return 0;
        case LEDGIX_UI_ENABLED:
            c->widget->setEnabled(value != 0);
            return 0;
        case LEDGIX_UI_VISIBLE:
            if (c == &f->form) return 0;  // the form shows while it runs
            c->widget->setVisible(value != 0);
            return 0;
        case LEDGIX_UI_COLOR:
            // A negative value means the style's colour; otherwise the top byte is dropped, so
            // 0x12345678 is stored as 0x345678.
            c->color = value < 0 ? -1 : value & 0xFFFFFF;
            showColor(*c);
            return 0;
        default:
            return -1;
    }
}

// -1 for an unknown component, 0 for a kind without entries.
int getItemCount(LedgixUiFormHandle* f, const char* control) {
    Control* c = find(f, control);
    return c == nullptr ? -1 : itemCount(*c);
}

// Null for an index outside 0 to count - 1.
const char* getItem(LedgixUiFormHandle* f, const char* control, int index) {
    Control* c = find(f, control);
    if (c == nullptr) return nullptr;
    if (index < 0 || index >= itemCount(*c)) return nullptr;
    f->returned = str(itemText(*c, index));
    return f->returned.c_str();
}

// Lists, list boxes, radio groups and page controls take new entries; any other kind returns -1.
int setItems(LedgixUiFormHandle* f, const char* control, const char* const* items, int count) {
    Control* c = find(f, control);
    if (c == nullptr || count < 0) return -1;
    Applying applying(*f);
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i) texts.push_back(qs(items[i]));
    switch (c->kind) {
        case LEDGIX_UI_LIST: {
            auto* combo = static_cast<QComboBox*>(c->widget);
            combo->clear();
            for (const auto& t : texts) combo->addItem(t);
            break;
        }
        case LEDGIX_UI_LISTBOX: {
            auto* list = static_cast<QListWidget*>(c->widget);
            list->clear();
            for (const auto& t : texts) list->addItem(t);
            fitListBox(list);
            break;
        }
        case LEDGIX_UI_RADIO:
            rebuildRadios(*f, *c, texts);
            break;
        case LEDGIX_UI_TABS: {
            auto* tabs = static_cast<QTabWidget*>(c->widget);
            while (tabs->count() > count) tabs->removeTab(tabs->count() - 1);
            for (int i = 0; i < count; ++i) {
                if (i < tabs->count()) {
                    tabs->setTabText(i, texts[static_cast<size_t>(i)]);
                } else {
                    auto* page = new QWidget;
                    addPage(*c, page);
                    tabs->addTab(page, texts[static_cast<size_t>(i)]);
                }
            }
            break;
        }
        default:
            return -1;
    }
    return 0;
}

// The callback is set before the window shows. adjustSize fixes the size before centring, so a 400
// by 300 form on a 1920 by 1080 screen is moved to 760, 390. The nested event loop runs until
// closeForm quits it; if closeForm has already run, no loop is started. Afterwards the callback is
// cleared and the window only hidden, so values can still be read and destroyForm can take
// pictures. The closed flag is never cleared, so the handle reports nothing after closeForm.
int runForm(LedgixUiFormHandle* f, LedgixUiActionCallback callback, void* context) {
    if (f == nullptr || !f->window) return -1;
    QDialog* window = f->window;
    f->callback = callback;
    f->context = context;
    window->adjustSize();
    const auto screen = screenSize();
    window->move((screen.width - window->width()) / 2, (screen.height - window->height()) / 2);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    QEventLoop loop;
    f->loop = &loop;
    if (!f->closed) loop.exec();
    f->loop = nullptr;
    f->callback = nullptr;
    f->context = nullptr;
    if (f->window) f->window->hide();
    return 0;
}

// The second argument is not used. When called from the callback during runForm, quit lets
// runForm's wait end once the callback returns.
void closeForm(LedgixUiFormHandle* f, int) {
    if (f == nullptr) return;
    f->closed = true;
    if (f->loop != nullptr) f->loop->quit();
    if (f->window) f->window->hide();
}

// The form as it was left, once per page of each page control.
void savePictures(LedgixUiFormHandle& f) {
    // Applying keeps the tab changes made for the pictures from being reported; each page
    // control's shown tab is put back afterwards.
    if (!picturesWanted() || !f.window) return;
    Applying applying(f);
    const QString form = QString::fromStdString(f.name);
    savePicture(*f.window, form);
    for (auto& [name, c] : f.controls) {
        if (c.kind != LEDGIX_UI_TABS) continue;
        auto* tabs = static_cast<QTabWidget*>(c.widget);
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Each picture is named form-component-index, for example "orders-pages-1".
            savePicture(*f.window, form + "-" + qs(name) + "-" + QString::number(i));
        }
        tabs->setCurrentIndex(shown);
    }
}

// The pictures are taken while the window still exists, and the window is deleted before the
// handle because its widgets' lambdas and the key filter refer to the handle.
void destroyForm(LedgixUiFormHandle* f) {
    if (f == nullptr) return;
    savePictures(*f);
    delete f->window.data();
    delete f;
}

}  // namespace ledgix_qt
