// The wait window's state and text rule, apart from any toolkit. One wait
// window per library copy (each library shows its own); the backend draws it.
#pragma once

#include <string>

#include "platform/cp1250_literal.h"

namespace ui {

using namespace platform::literals;

// "Prosze czekac..." in Windows-1250: the one text a later show may replace.
inline constexpr const char* kPleaseWait = "Proszę czekać..."_cp1250;

class WaitWindowState {
  public:
    enum class Change { None, Shown, TextChanged };

    // Creates the window with the text; on an existing window the text is
    // replaced only when it is exactly kPleaseWait and the new one differs,
    // so a specific text, once shown, stays.
    Change show(const std::string& text);
    // Replaces the text; false (and nothing happens) without a window.
    bool setText(const std::string& text);
    // Closes the window; false when there was none.
    bool hide();

    bool shown() const { return shown_; }
    const std::string& text() const { return text_; }

  private:
    bool shown_ = false;
    std::string text_;
};

WaitWindowState& waitWindowState();

}  // namespace ui
