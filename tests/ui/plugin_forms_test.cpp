// Forms through the windowing plugin's interface (ABI 2), stood in for by a
// module that keeps its widgets in memory and plays a queued person.
#include <dlfcn.h>

#include "demo_form.h"
#include "ui/gui_plugin.h"
#include "ui_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class PluginForms : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before any ui call so that forms and dialogs go through the plugin.
        setenv("LEDGIX_UI_PLUGIN", UI_FAKE_PLUGIN, 1);
        setenv("LEDGIX_UI", "gui", 1);
        handle_ = dlopen(UI_FAKE_PLUGIN, RTLD_NOW);
        ASSERT_NE(handle_, nullptr);
        queue_ = reinterpret_cast<Queue>(dlsym(handle_, "fakePluginQueueAction"));
        take_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "fakePluginTakeCalls"));
        refuse_ = reinterpret_cast<void (*)(int)>(dlsym(handle_, "fakePluginRefuseForms"));
        setAbi_ = reinterpret_cast<void (*)(int)>(dlsym(handle_, "fakePluginSetAbi"));
        ASSERT_TRUE(queue_ && take_ && refuse_ && setAbi_);
        // Drains calls recorded earlier so that each test's take_ sees only its own.
        take_();
    }
    // The refusal and the interface level are put back before dlclose, since the module may stay
    // loaded after it and would keep them into the next test.
    void TearDown() override {
        refuse_(0);
        setAbi_(LEDGIX_UI_PLUGIN_ABI);
        dlclose(handle_);
        UiTest::TearDown();
    }
    // Takes the value after the 10 characters of "event": " up to the next quote, so a line
    // carrying "event": "shown" yields shown. Lines without it are skipped.
    std::vector<std::string> formEvents() const {
        std::vector<std::string> out;
        for (const auto& line : logLines()) {
            const auto at = line.find("\"event\": \"");
            if (at == std::string::npos) continue;
            out.push_back(line.substr(at + 10, line.find('"', at + 10) - at - 10));
        }
        return out;
    }

    using Queue = void (*)(int, const char*, const char*, int, const char*);
    void* handle_ = nullptr;
    Queue queue_ = nullptr;
    const char* (*take_)() = nullptr;
    void (*refuse_)(int) = nullptr;
    void (*setAbi_)(int) = nullptr;
    // Built fresh for each test, since gtest makes a new fixture object per test.
    ui::FormDescription form_ = demo::demoForm();
    demo::DemoLogic logic_;
};

TEST_F(PluginForms, APersonsActionsRunTheSameHandlers) {
    // The arguments are the action kind, the component, the value, a key and the text logged as
    // the action. The select's value 1 chooses the second item, logged as COM2.
    queue_(LEDGIX_UI_ACTION_SELECT, "cmbPort", "1", 0, "select cmbPort COM2");
    queue_(LEDGIX_UI_ACTION_SET, "edTimeOut", "12", 0, "set edTimeOut 12");
    queue_(LEDGIX_UI_ACTION_CLICK, "btnOk", "", 0, "click btnOk");
    queue_(LEDGIX_UI_ACTION_KEY, "", "", 27, "key form Escape");
    queue_(LEDGIX_UI_ACTION_SET, "edTimeOut", "13", 0, "set edTimeOut 13");  // never done
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    EXPECT_EQ(GetCapturedStderr(), "");
    // The select reports a click and then a change. btnOk's click did not end the form; the Escape
    // did, by way of btnAnuluj, hence mrCancel.
    EXPECT_EQ(logic_.trace, (std::vector<std::string>{"shown", "click cmbPort", "change cmbPort",
                                                      "change edTimeOut", "click btnOk",
                                                      "key form Escape", "click btnAnuluj"}));
    const std::string calls = take_();
    // The whole description reaches the plugin: names, kinds, parents, pages and rows.
    EXPECT_THAT(calls, HasSubstr("form create module=test name=TfrmDemo caption=Ustawienia "
                                 "drukarki controls=pgcUstawienia:10:/0/0,lbPort:0:pgcUstawienia/"
                                 "0/0,cmbPort:5:pgcUstawienia/0/0,edTimeOut:4:pgcUstawienia/0/1,"
                                 "cbAktywna:7:pgcUstawienia/1/0,"));
    EXPECT_THAT(calls, HasSubstr("form run TfrmDemo\n"));
    // The confirmation went to the plugin: its default Tak answered 40.
    EXPECT_THAT(calls,
                HasSubstr("dialog module=test kind=3 caption=Potwierdzenie text=Zapisa\u0107 "
                          "ustawienia? buttons=Tak:&Tak:6,Nie:&Nie:7 default=0 cancel=1"));
    // The number after close is the form's modal result, the same mrCancel that runForm returns,
    // and destroy follows close.
    EXPECT_THAT(calls, HasSubstr("form close TfrmDemo 2\nform destroy TfrmDemo\n"));
    // One shown, one action for each step played, then closed; the fifth queued action leaves no
    // line.
    EXPECT_EQ(formEvents(), (std::vector<std::string>{"shown", "action", "action", "action",
                                                      "action", "closed"}));
    // The state logged is read back from the plugin's widgets.
    const auto lines = logLines();
    // lines[1] is the first action's line, right after shown.
    EXPECT_THAT(lines[1], HasSubstr("\"action\": \"select cmbPort COM2\""));
    EXPECT_THAT(lines[1],
                HasSubstr("\"sbStatus\": {\"kind\": \"status\", \"text\": \"Port: COM2\", "));
    EXPECT_THAT(lines.back(), HasSubstr("\"edTimeOut\": {\"kind\": \"number\", \"text\": \"12\""));
}

TEST_F(PluginForms, AScriptPlaysThePersonOnThePluginsWidgets) {
    // The script's answer 6 settles the confirmation, so no dialog call reaches the plugin.
    useScript("form TfrmDemo\nselect cmbPort COM1\nset edTimeOut 7\nanswer 6\nclick btnOk\n");
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrOk);
    EXPECT_EQ(GetCapturedStderr(), "");
    const std::string calls = take_();
    EXPECT_THAT(calls, ::testing::Not(HasSubstr("form run")));  // nobody waits for a person
    EXPECT_THAT(calls, ::testing::Not(HasSubstr("dialog ")));   // the script answered
    // Close code 1 here matches the mrOk result.
    EXPECT_THAT(calls, HasSubstr("form close TfrmDemo 1\n"));
    EXPECT_THAT(logLines().back(), HasSubstr("\"sbStatus\": {\"kind\": \"status\", \"text\": "
                                             "\"Port: COM1\""));
}

// Colours came after the second interface: a plugin that does not know them
// shows the form in the style's colours, and a handler that sets one goes on.
TEST_F(PluginForms, APluginWithoutColoursShowsTheStylesOwn) {
    // Sets a colour on a known control and reads it back at once, then tries an unknown name,
    // which must throw invalid_argument.
    struct Colouring : demo::DemoLogic {
        void shown(ui::FormView& v) override {
            v.setColor("sbStatus", ui::rgb(255, 0, 128));
            seen = v.color("sbStatus");
            try {
                v.setColor("lbNone", ui::rgb(0, 128, 64));
            } catch (const std::invalid_argument&) {
                unknownRefused = true;
            }
        }
        int seen = 0;
        bool unknownRefused = false;
    } logic;
    useScript("form TfrmDemo\nclick btnAnuluj\n");
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic), ui::mrCancel);
    GetCapturedStderr();
    // The colour read back right after setting another is still the default, so the setter had no
    // effect on this plugin.
    EXPECT_EQ(logic.seen, ui::kDefaultColor);
    EXPECT_TRUE(logic.unknownRefused);
}

TEST_F(PluginForms, AFormThePluginCannotBuildClosesAtOnce) {
    // With the plugin refusing to build, runForm ends in mrCancel before any handler runs, and
    // only the closed event is logged.
    refuse_(1);
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    GetCapturedStderr();
    EXPECT_TRUE(logic_.trace.empty());
    EXPECT_EQ(formEvents(), (std::vector<std::string>{"closed"}));
}

// A plugin of the first interface still shows messages and the wait window;
// its forms stay in memory and close at once.
TEST_F(PluginForms, APluginOfTheFirstInterfaceStillShowsDialogs) {
    // At interface 1 the form never reaches the plugin: the recorded calls are exactly the dialog
    // and the wait window's show and hide.
    setAbi_(1);
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    EXPECT_EQ(ui::showMessageDialog("?", ui::MessageKind::Confirmation, ui::Tak | ui::Nie), 40);
    ui::showWaitWindow("Raport");
    ui::hideWaitWindow();
    GetCapturedStderr();
    EXPECT_TRUE(logic_.trace.empty());
    EXPECT_EQ(
        std::string(take_()),
        "dialog module=test kind=3 caption=Potwierdzenie text=? buttons=Tak:&Tak:6,Nie:&Nie:7 "
        "default=0 cancel=1 help=0\n"
        "wait show Raport bar=0\n"
        "wait hide\n");
}

}  // namespace
