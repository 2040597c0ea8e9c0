/*
 * FormView passes each property read and write straight to the backend's FormControls, adding only
 * the rules that tie a list's text to its index and keep indexes in range. described looks a name
 * up in the form description and throws std::invalid_argument for a name it lacks, so setItems and
 * setIndex throw before touching the controls. close records a result only once, and message hands
 * its arguments to the shared dialog functions unchanged.
 */
#include "ui/form_view.h"

namespace ui {

const ControlDescription& FormView::described(const std::string& control) const {
    const auto* c = form_.find(control);
    if (c == nullptr)
        throw std::invalid_argument("no control " + control + " on form " + form_.name);
    return *c;
}

std::string FormView::text(const std::string& control) const {
    return controls_.text(control, TextProperty::Text);
}

void FormView::setText(const std::string& control, const std::string& text) {
    controls_.setText(control, TextProperty::Text, text);
    // A list's text that is one of its entries chooses it, as typing it would.
    const auto& c = described(control);
    // The first entry equal to the text is chosen. A text matching no entry sets the index to -1,
    // so typing something else clears the choice.
    if (c.kind == ControlKind::List) {
        const auto entries = items(control);
        int found = -1;
        for (size_t i = 0; i < entries.size() && found < 0; ++i)
            if (entries[i] == text) found = static_cast<int>(i);
        controls_.setValue(control, FlagProperty::Index, found);
    }
}

std::string FormView::caption(const std::string& control) const {
    return controls_.text(control, TextProperty::Caption);
}

void FormView::setCaption(const std::string& control, const std::string& caption) {
    controls_.setText(control, TextProperty::Caption, caption);
}

std::string FormView::hint(const std::string& control) const {
    return controls_.text(control, TextProperty::Hint);
}

void FormView::setHint(const std::string& control, const std::string& hint) {
    controls_.setText(control, TextProperty::Hint, hint);
}

std::vector<std::string> FormView::items(const std::string& control) const {
    return controls_.items(control);
}

void FormView::setItems(const std::string& control, const std::vector<std::string>& items) {
    const auto& c = described(control);
    const int old = index(control);
    controls_.setItems(control, items);
    // A radio group at index 2 keeps 2 when given five items but drops to -1 when given two. Lists
    // and list boxes always go to -1, and a list's text is emptied as well.
    const bool keeps = (c.kind == ControlKind::Radio || c.kind == ControlKind::Tabs) &&
                       old < static_cast<int>(items.size());
    controls_.setValue(control, FlagProperty::Index, keeps ? old : -1);
    if (c.kind == ControlKind::List && !keeps) controls_.setText(control, TextProperty::Text, "");
}

int FormView::index(const std::string& control) const {
    return controls_.value(control, FlagProperty::Index);
}

void FormView::setIndex(const std::string& control, int index) {
    const auto& c = described(control);
    const auto entries = items(control);
    // Anything below -1, or at or past the number of entries, becomes -1. Index 3 on three entries
    // clears the choice, and a list's text is emptied.
    if (index < -1 || index >= static_cast<int>(entries.size())) index = -1;
    controls_.setValue(control, FlagProperty::Index, index);
    if (c.kind == ControlKind::List)
        controls_.setText(control, TextProperty::Text,
                          index >= 0 ? entries[static_cast<size_t>(index)] : std::string());
}

std::string FormView::selectedItem(const std::string& control) const {
    const int i = index(control);
    const auto entries = items(control);
    // The backend's index is checked against the current items, so an index out of range reads as
    // an empty string rather than failing.
    return i >= 0 && i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)]
                                                          : std::string();
}

bool FormView::checked(const std::string& control) const {
    return controls_.value(control, FlagProperty::Checked) != 0;
}

void FormView::setChecked(const std::string& control, bool checked) {
    controls_.setValue(control, FlagProperty::Checked, checked ? 1 : 0);
}

bool FormView::enabled(const std::string& control) const {
    return controls_.value(control, FlagProperty::Enabled) != 0;
}

void FormView::setEnabled(const std::string& control, bool enabled) {
    controls_.setValue(control, FlagProperty::Enabled, enabled ? 1 : 0);
}

bool FormView::visible(const std::string& control) const {
    return controls_.value(control, FlagProperty::Visible) != 0;
}

void FormView::setVisible(const std::string& control, bool visible) {
    controls_.setValue(control, FlagProperty::Visible, visible ? 1 : 0);
}

int FormView::color(const std::string& control) const {
    return controls_.value(control, FlagProperty::Color);
}

void FormView::setColor(const std::string& control, int color) {
    controls_.setValue(control, FlagProperty::Color, color);
}

void FormView::close(int modalResult) {
    // Only the first close counts. Later calls keep the first result and do not call closeWindow
    // again, which lets runFormOn close with mrCancel safely after a handler has already closed
    // the form.
    if (closed_) return;
    closed_ = true;
    result_ = modalResult;
    controls_.closeWindow(modalResult);
}

int FormView::message(const std::string& text, MessageKind kind, ButtonMask buttons) const {
    return showMessageDialog(text, kind, buttons);
}

int FormView::message(const std::string& caption, const std::string& text, MessageKind kind,
                      ButtonMask buttons, ButtonMask defaultButtons,
                      ButtonMask cancelButtons) const {
    return showMessageDialogEx(caption, text, kind, buttons, defaultButtons, cancelButtons);
}

}  // namespace ui
