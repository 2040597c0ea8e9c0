// The wait window: borderless, above every window, its text in a bevelled
// panel, fitted and centred by the shared rules, painted at once so the
// caller may go on working without an event loop.
#pragma once

#include <string>

namespace ledgix_qt {

class WaitBox {
  public:
    // Shows the window (with the bar when asked); on a window already shown,
    // another library's, the newer text replaces the shown one.
    virtual void show(const std::string& text, bool withProgressBar) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void hide() = 0;

  protected:
    ~WaitBox() = default;
};

// The process's one wait window.
WaitBox& waitBox();

}  // namespace ledgix_qt
