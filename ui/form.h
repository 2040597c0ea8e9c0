// A form is data: the description of its controls (this header) plus one
// class of handlers (form_logic.h). Each backend shows the same description:
// the console keeps the controls in memory and plays LEDGIX_UI_SCRIPT, the
// windowing plugin builds real widgets named after the components. How to
// write and script a form: ui/README.md.
//
// Texts in a description are Windows-1250, like every text of the libraries;
// they are converted to UTF-8 where they leave (plugin, log, console).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class ControlKind : uint8_t {
    Label,
    Button,
    BitmapButton,  // a button with a picture; behaves as a button
    Edit,
    Number,  // numeric edit box: digitsBefore[.digitsAfter], optional sign
    List,    // drop-down list (combo box)
    ListBox,
    Check,
    Radio,  // radio group: one caption, its items, one chosen index
    Date,   // date picker; monthPicker: month and year only
    Tabs,   // page control: items are the tab captions
    Panel,
    Group,   // group box
    Status,  // status bar with one panel (its text)
};

// The kind's name in the UI log: "label", "button" (bitmap buttons too), ...
const char* controlKindName(ControlKind kind);

enum class Alignment : uint8_t { Left, Right, Center };

struct ControlDescription {
    std::string name;  // component name: "btnOk", "cmbNrPortu", ...
    ControlKind kind = ControlKind::Label;
    std::string caption;  // may hold '&' accelerator marks and "\r\n"
    std::string hint;
    std::string text;                // edit, number, list, status; date as yyyy-mm-dd
    std::vector<std::string> items;  // list, listbox, radio, tabs
    int index = -1;                  // list, listbox, radio, tabs (tabs default to 0)
    bool checked = false;
    bool enabled = true;
    bool visible = true;

    // Where it sits: inside `parent` (a panel, group or tabs; empty: the form),
    // on tab `page` when the parent is a tabs control, in layout row `row`
    // (controls of one row stand side by side in description order).
    std::string parent;
    int page = 0;
    int row = 0;

    // Buttons: `isDefault` is pressed by Enter, `isCancel` by Escape;
    // `modalResult` non-zero closes the form with it after the click handler.
    bool isDefault = false;
    bool isCancel = false;
    int modalResult = 0;

    // Number boxes: digits before and after the decimal separator, sign.
    int digitsBefore = 0;
    int digitsAfter = 0;
    bool allowNegative = false;
    // Edit and number boxes.
    int maxLength = 0;  // 0: no limit
    bool readOnly = false;
    Alignment alignment = Alignment::Left;
    // Lists: kept in alphabetical order; a person may type (combo with an edit).
    bool sorted = false;
    bool editable = false;
    // Dates: the display format ("yyyy.MM.dd"); a month picker shows months.
    std::string displayFormat;
    bool monthPicker = false;
    // Labels: bold face.
    bool bold = false;
};

struct FormDescription {
    std::string name;  // form class: "TfrmLedgixKonfig", ...
    std::string caption;
    std::vector<ControlDescription> controls;

    // The control of that name, or nullptr.
    const ControlDescription* find(const std::string& control) const;
};

// Lists, list boxes, radio groups and page controls: a person chooses an entry.
bool choosesEntry(ControlKind kind);

// Builders that keep descriptions short; each sets only what it names.
ControlDescription label(std::string name, std::string caption, int row = 0);
ControlDescription button(std::string name, std::string caption, int row = 0);
ControlDescription edit(std::string name, int row = 0);
ControlDescription number(std::string name, int digitsBefore, int digitsAfter, bool allowNegative,
                          int row = 0);
ControlDescription list(std::string name, std::vector<std::string> items, int row = 0);
ControlDescription check(std::string name, std::string caption, int row = 0);
ControlDescription radio(std::string name, std::string caption, std::vector<std::string> items,
                         int row = 0);
ControlDescription date(std::string name, std::string displayFormat, int row = 0);
ControlDescription container(ControlKind kind, std::string name, std::string caption, int row = 0);
ControlDescription tabs(std::string name, std::vector<std::string> pages, int row = 0);
// The control placed in a container (on its page `page` under a page control).
ControlDescription inside(ControlDescription control, std::string parent, int page = 0);

// Checks a description: unique non-empty names, parents that exist and hold
// controls, items for the kinds that choose one, indexes in range. Returns
// the first fault found, or an empty text.
std::string descriptionFault(const FormDescription& form);

// Whether a person can type `text` into a number box of that description:
// an optional '-' (when allowed), up to digitsBefore digits, and with
// digitsAfter > 0 optionally '.' or ',' and up to digitsAfter digits. The
// empty text is allowed (a cleared box).
bool fitsNumberBox(const ControlDescription& box, const std::string& text);
// The value of a number box's text ('.' or ',' as separator); nullopt when
// empty or not a number.
std::optional<double> numberBoxValue(const std::string& text);

// A date control's text: "yyyy-mm-dd" (a month picker holds the month's
// first day). Parsing gives nullopt for anything else or an invalid date.
struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate&) const = default;
};
std::string dateText(const CalendarDate& date);
std::optional<CalendarDate> parseDateText(const std::string& text);

}  // namespace ui
