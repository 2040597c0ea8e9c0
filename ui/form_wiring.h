// Handlers wired by component name, as a form designer wires them: one
// handler may serve several controls (the configuration dialog's change
// handler serves five), and a control without a handler for an event does
// nothing.
//
//   class TfrmRaporty : public ui::WiredFormLogic {
//     public:
//       TfrmRaporty() {
//           onClick("btnDrukuj", [this](ui::FormView& v) { btnDrukujClick(v); });
//           onClick({"rgrA", "rgrB"}, [this](ui::FormView& v) { rgrClick(v); });
//       }
//   };
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "ui/form_view.h"

namespace ui {

class WiredFormLogic : public FormLogic {
  public:
    using Handler = std::function<void(FormView&)>;
    // Returns true when it took the key.
    using KeyHandler = std::function<bool(FormView&, Key)>;

    void onShown(Handler handler) { shown_ = std::move(handler); }
    void onClick(const std::string& control, Handler handler) { clicks_[control] = handler; }
    void onClick(std::initializer_list<const char*> controls, const Handler& handler) {
        for (const char* c : controls) clicks_[c] = handler;
    }
    void onChange(const std::string& control, Handler handler) { changes_[control] = handler; }
    void onChange(std::initializer_list<const char*> controls, const Handler& handler) {
        for (const char* c : controls) changes_[c] = handler;
    }
    // "form" for the form's own key handler (it sees every key first).
    void onKey(const std::string& control, KeyHandler handler) { keys_[control] = handler; }
    void onCloseQuery(std::function<bool(FormView&)> handler) { closeQuery_ = std::move(handler); }

    void shown(FormView& view) override {
        if (shown_) shown_(view);
    }
    void click(FormView& view, const std::string& control) override { run(clicks_, view, control); }
    void change(FormView& view, const std::string& control) override {
        run(changes_, view, control);
    }
    bool key(FormView& view, const std::string& control, Key key) override {
        // The form's handler first (keyboard preview), then the control's.
        if (const auto it = keys_.find("form"); it != keys_.end() && it->second(view, key))
            return true;
        if (control == "form" || view.closed()) return view.closed();
        const auto it = keys_.find(control);
        return it != keys_.end() && it->second(view, key);
    }
    bool closeQuery(FormView& view) override { return closeQuery_ ? closeQuery_(view) : true; }

  private:
    static void run(const std::map<std::string, Handler>& handlers, FormView& view,
                    const std::string& control) {
        if (const auto it = handlers.find(control); it != handlers.end()) it->second(view);
    }

    Handler shown_;
    std::map<std::string, Handler> clicks_, changes_;
    std::map<std::string, KeyHandler> keys_;
    std::function<bool(FormView&)> closeQuery_;
};

}  // namespace ui
