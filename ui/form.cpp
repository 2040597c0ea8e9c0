/*
 * Builds control descriptions, checks whole form descriptions, and reads the texts of number and
 * date boxes. Each builder starts from control(), which sets only kind, name and row, and then
 * adds the fields its kind needs. descriptionFault makes three passes: names, then each control's
 * parent, page, index and kind-specific fields, then parent chains. A later pass can therefore
 * rely on unique names and existing parents. fitsNumberBox judges text as it is typed,
 * numberBoxValue reads a finished text, and dateText and parseDateText convert between
 * CalendarDate and "yyyy-mm-dd".
 */
#include "ui/form.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "platform/date_time.h"

namespace ui {
namespace {

ControlDescription control(ControlKind kind, std::string name, int row) {
    ControlDescription c;
    c.kind = kind;
    c.name = std::move(name);
    c.row = row;
    return c;
}

// The kinds a control's parent must have.
bool holdsControls(ControlKind kind) {
    return kind == ControlKind::Panel || kind == ControlKind::Group || kind == ControlKind::Tabs;
}

// Counts the characters in [from, to) when all are digits, and gives -1 at the first non-digit; an
// empty range gives 0.
int digitsIn(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    return static_cast<int>(to - from);
}

}  // namespace

const char* controlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
        case ControlKind::BitmapButton:
            return "button";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Number:
            return "number";
        case ControlKind::List:
            return "list";
        case ControlKind::ListBox:
            return "listbox";
        case ControlKind::Check:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Date:
            return "date";
        case ControlKind::Tabs:
            return "tabs";
        case ControlKind::Panel:
            return "panel";
        case ControlKind::Group:
            return "group";
        case ControlKind::Status:
            return "status";
    }
    // Reached only for a value outside the enumerators.
    return "label";
}

bool choosesEntry(ControlKind kind) {
    return kind == ControlKind::List || kind == ControlKind::ListBox ||
           kind == ControlKind::Radio || kind == ControlKind::Tabs;
}

// A linear search that returns the first match; names are unique once descriptionFault has passed.
const ControlDescription* FormDescription::find(const std::string& name) const {
    for (const auto& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

ControlDescription label(std::string name, std::string caption, int row) {
    auto c = control(ControlKind::Label, std::move(name), row);
    c.caption = std::move(caption);
    return c;
}

ControlDescription button(std::string name, std::string caption, int row) {
    auto c = control(ControlKind::Button, std::move(name), row);
    c.caption = std::move(caption);
    return c;
}

ControlDescription edit(std::string name, int row) {
    return control(ControlKind::Edit, std::move(name), row);
}

ControlDescription number(std::string name, int digitsBefore, int digitsAfter, bool allowNegative,
                          int row) {
    auto c = control(ControlKind::Number, std::move(name), row);
    c.digitsBefore = digitsBefore;
    c.digitsAfter = digitsAfter;
    c.allowNegative = allowNegative;
    // Number boxes are right-aligned by default, unlike the Left of other controls.
    c.alignment = Alignment::Right;
    return c;
}

ControlDescription list(std::string name, std::vector<std::string> items, int row) {
    auto c = control(ControlKind::List, std::move(name), row);
    c.items = std::move(items);
    return c;
}

ControlDescription check(std::string name, std::string caption, int row) {
    auto c = control(ControlKind::Check, std::move(name), row);
    c.caption = std::move(caption);
    return c;
}

ControlDescription radio(std::string name, std::string caption, std::vector<std::string> items,
                         int row) {
    auto c = control(ControlKind::Radio, std::move(name), row);
    c.caption = std::move(caption);
    c.items = std::move(items);
    return c;
}

ControlDescription date(std::string name, std::string displayFormat, int row) {
    auto c = control(ControlKind::Date, std::move(name), row);
    c.displayFormat = std::move(displayFormat);
    return c;
}

ControlDescription container(ControlKind kind, std::string name, std::string caption, int row) {
    auto c = control(kind, std::move(name), row);
    c.caption = std::move(caption);
    return c;
}

ControlDescription tabs(std::string name, std::vector<std::string> pages, int row) {
    auto c = control(ControlKind::Tabs, std::move(name), row);
    c.items = std::move(pages);
    // Page controls start on their first page, while the other choosing kinds keep -1 (nothing
    // chosen).
    c.index = 0;
    return c;
}

// Takes the control by value and returns the changed copy, so it can wrap a builder call directly.
ControlDescription inside(ControlDescription control, std::string parent, int page) {
    control.parent = std::move(parent);
    control.page = page;
    return control;
}

std::string descriptionFault(const FormDescription& form) {
    std::set<std::string> names;
    for (const auto& c : form.controls) {
        if (c.name.empty()) return "a control without a name";
        if (c.name == "form") return "\"form\" names the form itself in scripts";
        if (c.name.find_first_of(" \t\r\n") != std::string::npos)
            return "control name with a blank: " + c.name;
        // insert reports false for a name already in the set, which is how duplicates are caught.
        if (!names.insert(c.name).second) return "two controls named " + c.name;
    }
    for (const auto& c : form.controls) {
        if (!c.parent.empty()) {
            const auto* parent = form.find(c.parent);
            if (parent == nullptr) return c.name + ": no parent " + c.parent;
            if (!holdsControls(parent->kind))
                return c.name + ": " + c.parent + " holds no controls";
            // The page must index the parent's tab captions: with two tabs only pages 0 and 1 are
            // accepted.
            if (parent->kind == ControlKind::Tabs &&
                (c.page < 0 || c.page >= static_cast<int>(parent->items.size())))
                return c.name + ": no page " + std::to_string(c.page) + " on " + c.parent;
        }
        // -1 is allowed and means nothing is chosen; anything else must index the items.
        if (choosesEntry(c.kind) && (c.index < -1 || c.index >= static_cast<int>(c.items.size())))
            return c.name + ": index out of range";
        if (c.kind == ControlKind::Number && (c.digitsBefore < 1 || c.digitsAfter < 0))
            return c.name + ": a number box needs digits before the separator";
        // An empty date text passes; a non-empty one must parse as "yyyy-mm-dd" and be a valid
        // date.
        if (c.kind == ControlKind::Date && !c.text.empty() && !parseDateText(c.text))
            return c.name + ": not a date: " + c.text;
    }
    // A parent chain must end at the form.
    for (const auto& c : form.controls) {
        const ControlDescription* at = &c;
        // The second pass guarantees every parent exists, so find never returns nullptr here. With
        // two controls that are each other's parent, the walk passes steps 0, 1 and 2 and reports
        // the loop at step 3, the first count above the control count.
        for (size_t steps = 0; !at->parent.empty(); ++steps) {
            if (steps > form.controls.size()) return c.name + ": its parents form a loop";
            at = form.find(at->parent);
        }
    }
    // An empty text means no fault was found.
    return {};
}

bool fitsNumberBox(const ControlDescription& box, const std::string& text) {
    size_t at = 0;
    // A leading '-' is accepted only when the box allows negatives, and digits are counted after
    // it.
    if (at < text.size() && text[at] == '-') {
        if (!box.allowNegative) return false;
        ++at;
    }
    const size_t separator = text.find_first_of(".,", at);
    const size_t intEnd = separator == std::string::npos ? text.size() : separator;
    const int before = digitsIn(text, at, intEnd);
    // With digitsBefore 3, "1234" fails here; "-12,5" gives before 2 and goes on.
    if (before < 0 || before > box.digitsBefore) return false;
    // With no separator, the empty text passes (a cleared box), but "-" alone does not.
    if (separator == std::string::npos) return at == 0 || before > 0;  // "-" alone is no number
    // A box without decimals rejects any separator, even with nothing after it.
    if (box.digitsAfter == 0) return false;
    const int after = digitsIn(text, separator + 1, text.size());
    // A second separator makes digitsIn return -1. Before and after cannot both be empty, so "."
    // fails while ".5" passes.
    return after >= 0 && after <= box.digitsAfter && before + after > 0;
}

std::optional<double> numberBoxValue(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Commas become dots so that either separator reads the same way.
    std::string normal = text;
    for (char& c : normal)
        if (c == ',') c = '.';
    // Only digits, '.' and '-' are let through, which keeps strtod from reading spaces, exponents,
    // hex or words such as "inf".
    for (char c : normal)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(normal.c_str(), &end);
    // strtod must consume the whole text: "1.2.3" stops at the second dot and "-" reads nothing,
    // so both give nullopt.
    if (end != normal.c_str() + normal.size()) return std::nullopt;
    return value;
}

std::string dateText(const CalendarDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<CalendarDate> parseDateText(const std::string& text) {
    // The shape is fixed at ten characters with dashes at offsets 4 and 7.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (digitsIn(text, 0, 4) != 4 || digitsIn(text, 5, 7) != 2 || digitsIn(text, 8, 10) != 2)
        return std::nullopt;
    // Every field is checked to be all digits, so atoi reads each one exactly; the calendar check
    // comes after.
    const CalendarDate d{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
                         std::atoi(text.substr(8, 2).c_str())};
    if (!platform::isValidDate(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

}  // namespace ui
