// The controls of a form kept in memory: the console backend's view, and the
// stand-in wherever no window can show the form.
#pragma once

#include <map>
#include <utility>

#include "ui/form_view.h"

namespace ui {

class MemoryControls final : public FormControls {
  public:
    explicit MemoryControls(const FormDescription& form);

    std::string text(const std::string& control, TextProperty property) const override;
    void setText(const std::string& control, TextProperty property,
                 const std::string& value) override;
    int value(const std::string& control, FlagProperty property) const override;
    void setValue(const std::string& control, FlagProperty property, int value) override;
    std::vector<std::string> items(const std::string& control) const override;
    void setItems(const std::string& control, const std::vector<std::string>& items) override;
    // Nothing to take away: the session knows the form closed.
    void closeWindow(int) override {}

  private:
    struct State {
        std::string caption, text, hint;
        std::vector<std::string> items;
        int index = -1;
        bool checked = false, enabled = true, visible = true;
        int color = kDefaultColor;
    };
    State& at(const std::string& control);
    const State& at(const std::string& control) const;

    std::string formName_;
    State form_;
    std::map<std::string, State> controls_;
};

}  // namespace ui
