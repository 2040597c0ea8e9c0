// Handlers wired by component name, played by a script.
#include "ui/form_wiring.h"

#include "ui_fixture.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class FormWiring : public UiTest {};

// Each handler appends its tag to calls, so one string records which handlers ran and in what
// order; a fresh Settings for each case starts it empty.
class Settings : public ui::WiredFormLogic {
  public:
    Settings() {
        onShown([this](ui::FormView& v) {
            calls += "FormShow;";
            v.setHint("edA", "Limit czasu");
        });
        // One change handler serves three controls. cbX is not among them, so "check cbX 1" in the
        // first case adds no Change, while the select and the set add one each.
        onChange({"cmbPort", "edA", "edB"}, [this](ui::FormView&) { calls += "Change;"; });
        onClick("cmbPort", [this](ui::FormView&) { calls += "PortClick;"; });
        onClick("btnOk", [this](ui::FormView& v) {
            calls += "OkClick(" + v.hint("edA") + ");";
            v.close(ui::mrOk);
        });
        // FormKeyDown comes before edAKeyDown in the second case, so the form's key handler runs
        // first. Returning false passes the key on. Escape closes with mrCancel, so the third
        // case's later click btnOk never runs.
        onKey("form", [this](ui::FormView& v, ui::Key key) {
            calls += "FormKeyDown;";
            if (key != ui::Key::Escape) return false;
            v.close(ui::mrCancel);
            return true;
        });
        // Returning true keeps Enter from going further. Only the Enter on edB, which has no
        // handler, reaches the default btnOk and ends in OkClick.
        onKey("edA", [this](ui::FormView&, ui::Key) {
            calls += "edAKeyDown;";
            return true;
        });
        // Refusing every close keeps the form open after the script's "close" line, so the Escape
        // after it still arrives.
        onCloseQuery([this](ui::FormView&) {
            calls += "CloseQuery;";
            return false;
        });
    }
    std::string calls;
};

ui::FormDescription settingsForm() {
    ui::FormDescription f;
    f.name = "TfrmSettings";
    auto ok = ui::button("btnOk", "OK", 1);
    ok.isDefault = true;
    f.controls = {ui::list("cmbPort", {"COM1", "COM2"}), ui::edit("edA"), ui::edit("edB"),
                  ui::check("cbX", "X"), ok};
    return f;
}

TEST_F(FormWiring, HandlersRunForTheControlsTheyAreWiredTo) {
    const struct {
        const char* script;
        int result;
        const char* calls;
    } cases[] = {
        {"select cmbPort COM2\nset edB 5\ncheck cbX 1\nclick btnOk\n", ui::mrOk,
         "FormShow;PortClick;Change;Change;OkClick(Limit czasu);"},
        {"key edA Enter\nkey edB Enter\n", ui::mrOk,
         "FormShow;FormKeyDown;edAKeyDown;FormKeyDown;OkClick(Limit czasu);"},
        {"close\nkey cmbPort Escape\nclick btnOk\n", ui::mrCancel,
         "FormShow;CloseQuery;FormKeyDown;"},
    };
    for (const auto& c : cases) {
        // Cleared before each case so that no script position left by the previous case carries
        // over.
        unsetenv("LEDGIX_UI_SCRIPT_POSITION");
        useScript(std::string("form TfrmSettings\n") + c.script);
        const auto form = settingsForm();
        Settings logic;
        CaptureStderr();
        EXPECT_EQ(ui::runForm(form, logic), c.result) << c.script;
        GetCapturedStderr();
        EXPECT_EQ(logic.calls, c.calls) << c.script;
    }
}

}  // namespace
