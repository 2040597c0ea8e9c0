/*
 * Answers the FormControls reads and writes from a map of per-control state keyed by component
 * name, filled once from the form description. Every accessor resolves its target through at(),
 * where an empty name means the form itself; the form's state starts with only the caption copied
 * and defaults for the rest.
 */
#include "ui/memory_controls.h"

namespace ui {

MemoryControls::MemoryControls(const FormDescription& form) : formName_(form.name) {
    form_.caption = form.caption;
    for (const auto& c : form.controls) {
        State s;
        s.caption = c.caption;
        s.text = c.text;
        s.hint = c.hint;
        s.items = c.items;
        s.index = c.index;
        s.checked = c.checked;
        s.enabled = c.enabled;
        s.visible = c.visible;
        // A list showing an entry shows its text.
        if (c.kind == ControlKind::List && s.index >= 0 &&
            s.index < static_cast<int>(s.items.size()))
            s.text = s.items[static_cast<size_t>(s.index)];
        // emplace keeps the first control of a given name, so a later duplicate in the description
        // is dropped; a list with items {"COM1", "COM2"} and index 1 already has its text set to
        // "COM2" above, while an out-of-range index keeps the described text.
        controls_.emplace(c.name, std::move(s));
    }
}

MemoryControls::State& MemoryControls::at(const std::string& control) {
    // Reuses the const lookup and removes const from its result, so both overloads follow one rule
    // for the form and for unknown names.
    return const_cast<State&>(std::as_const(*this).at(control));
}

const MemoryControls::State& MemoryControls::at(const std::string& control) const {
    if (control.empty()) return form_;
    const auto it = controls_.find(control);
    // An unknown name throws std::invalid_argument naming both the control and the form; no state
    // is created for it.
    if (it == controls_.end())
        throw std::invalid_argument("no control " + control + " on form " + formName_);
    return it->second;
}

std::string MemoryControls::text(const std::string& control, TextProperty property) const {
    const State& s = at(control);
    switch (property) {
        case TextProperty::Caption:
            return s.caption;
        case TextProperty::Text:
            return s.text;
        case TextProperty::Hint:
            return s.hint;
    }
    return {};
}

void MemoryControls::setText(const std::string& control, TextProperty property,
                             const std::string& value) {
    State& s = at(control);
    switch (property) {
        case TextProperty::Caption:
            s.caption = value;
            break;
        case TextProperty::Text:
            s.text = value;
            break;
        case TextProperty::Hint:
            s.hint = value;
            break;
    }
}

int MemoryControls::value(const std::string& control, FlagProperty property) const {
    const State& s = at(control);
    switch (property) {
        case FlagProperty::Index:
            return s.index;
        case FlagProperty::Checked:
            // Flags come back as 0 or 1; index and colour are returned as stored, with index -1
            // meaning nothing chosen.
            return s.checked ? 1 : 0;
        case FlagProperty::Enabled:
            return s.enabled ? 1 : 0;
        case FlagProperty::Visible:
            return s.visible ? 1 : 0;
        case FlagProperty::Color:
            return s.color;
    }
    return 0;
}

void MemoryControls::setValue(const std::string& control, FlagProperty property, int value) {
    State& s = at(control);
    switch (property) {
        case FlagProperty::Index:
            s.index = value;
            break;
        case FlagProperty::Checked:
            // Any nonzero value sets a flag, so writing 2 reads back as 1.
            s.checked = value != 0;
            break;
        case FlagProperty::Enabled:
            s.enabled = value != 0;
            break;
        case FlagProperty::Visible:
            s.visible = value != 0;
            break;
        case FlagProperty::Color:
            s.color = value;
            break;
    }
}

std::vector<std::string> MemoryControls::items(const std::string& control) const {
    return at(control).items;
}

void MemoryControls::setItems(const std::string& control, const std::vector<std::string>& items) {
    at(control).items = items;
}

}  // namespace ui
