// What a form's handlers see of it. Handlers read and write controls only
// through FormView and never learn which backend shows them: the console's
// controls in memory and the plugin's widgets look the same from here.
//
// Setting a property never fires an event: a handler that wants the effect of
// another handler calls it itself.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/colour.h"
#include "ui/form.h"
#include "ui/ui.h"

namespace ui {

enum class TextProperty : uint8_t { Caption = 0, Text = 1, Hint = 2 };
enum class FlagProperty : uint8_t { Index = 0, Checked = 1, Enabled = 2, Visible = 3, Color = 4 };

// A font colour as the forms give it: rgb() (colour.h), or kDefaultColor for
// the style's own.
inline constexpr int kDefaultColor = -1;

// The controls as a backend keeps them. The empty control name is the form
// itself (its caption). An unknown control name throws std::invalid_argument.
class FormControls {
  public:
    virtual ~FormControls() = default;
    virtual std::string text(const std::string& control, TextProperty property) const = 0;
    virtual void setText(const std::string& control, TextProperty property,
                         const std::string& value) = 0;
    virtual int value(const std::string& control, FlagProperty property) const = 0;
    virtual void setValue(const std::string& control, FlagProperty property, int value) = 0;
    virtual std::vector<std::string> items(const std::string& control) const = 0;
    virtual void setItems(const std::string& control, const std::vector<std::string>& items) = 0;
    // The window goes away (a modal run ends) with that result.
    virtual void closeWindow(int modalResult) = 0;
};

// An error a handler raises for the user to see: shown as an error message,
// and the form stays open (texts Windows-1250).
class FormError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FormView {
  public:
    FormView(const FormDescription& form, FormControls& controls)
        : form_(form), controls_(controls) {}
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    const FormDescription& description() const { return form_; }

    std::string text(const std::string& control) const;
    void setText(const std::string& control, const std::string& text);
    // The form's caption with an empty control name.
    std::string caption(const std::string& control = {}) const;
    void setCaption(const std::string& control, const std::string& caption);
    std::string hint(const std::string& control) const;
    void setHint(const std::string& control, const std::string& hint);
    std::vector<std::string> items(const std::string& control) const;
    // A list's or list box's index is cleared (-1) when its items change;
    // a radio group's and a page control's stay where they are if in range.
    void setItems(const std::string& control, const std::vector<std::string>& items);
    // -1: nothing chosen. Choosing in a list also sets its text to the entry.
    int index(const std::string& control) const;
    void setIndex(const std::string& control, int index);
    // The chosen entry's text, or empty when nothing is chosen.
    std::string selectedItem(const std::string& control) const;
    bool checked(const std::string& control) const;
    void setChecked(const std::string& control, bool checked);
    bool enabled(const std::string& control) const;
    void setEnabled(const std::string& control, bool enabled);
    bool visible(const std::string& control) const;
    void setVisible(const std::string& control, bool visible);
    // The colour its caption or text is written in (rgb(), kDefaultColor).
    // Only windows show it; the console and the log do not.
    int color(const std::string& control) const;
    void setColor(const std::string& control, int color);

    // Closes the form with a modal result; the handler runs to its end.
    void close(int modalResult);
    bool closed() const { return closed_; }
    int modalResult() const { return result_; }

    // The shared message dialog (ui.h), shown above the form.
    int message(const std::string& text, MessageKind kind, ButtonMask buttons) const;
    int message(const std::string& caption, const std::string& text, MessageKind kind,
                ButtonMask buttons, ButtonMask defaultButtons, ButtonMask cancelButtons) const;

    FormControls& controls() { return controls_; }
    const FormControls& controls() const { return controls_; }

  private:
    const ControlDescription& described(const std::string& control) const;

    const FormDescription& form_;
    FormControls& controls_;
    bool closed_ = false;
    int result_ = mrNone;
};

enum class Key : uint8_t { Enter = 13, Escape = 27 };

// The handlers of one form. Every event comes after the person's change is
// already in the controls (the entry chosen, the text typed, the box ticked).
class FormLogic {
  public:
    virtual ~FormLogic() = default;
    // Before the form is seen (the place to fill it).
    virtual void shown(FormView&) {}
    // A button pressed, a check box ticked or cleared, an entry of a list,
    // list box or radio group chosen.
    virtual void click(FormView&, const std::string& /*control*/) {}
    // Text typed into an edit or number box, a date set, an entry of a list
    // chosen (after its click), a tab chosen.
    virtual void change(FormView&, const std::string& /*control*/) {}
    // Enter or Escape on a control (`form` for the form itself), seen before
    // the control does; true stops it there. Otherwise Enter presses the
    // focused button or else the default one, Escape the cancel button.
    virtual bool key(FormView&, const std::string& /*control*/, Key) { return false; }
    // The close box: false keeps the form open.
    virtual bool closeQuery(FormView&) { return true; }
};

}  // namespace ui
