/*
 * Tracks whether the wait window is shown and its text, in one function-local static instance, and
 * applies the rule that a later show replaces only the generic please-wait text.
 */
#include "ui/wait_window.h"

namespace ui {

WaitWindowState::Change WaitWindowState::show(const std::string& text) {
    if (!shown_) {
        shown_ = true;
        text_ = text;
        return Change::Shown;
    }
    if (text_ == kPleaseWait && text != text_) {
        text_ = text;
        return Change::TextChanged;
    }
    return Change::None;
}

bool WaitWindowState::setText(const std::string& text) {
    if (!shown_) return false;
    text_ = text;
    return true;
}

bool WaitWindowState::hide() {
    if (!shown_) return false;
    shown_ = false;
    text_.clear();
    return true;
}

WaitWindowState& waitWindowState() {
    static WaitWindowState state;
    return state;
}

}  // namespace ui
