// LEDGIX_UI chooses console or windows; windows come from a plugin loaded at
// run time, stood in for here by a module that records its calls.
#include "ui/backend_selection.h"

#include <dlfcn.h>

#include "ui_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// One row of the table: the LEDGIX_UI value, whether a Wayland display is set for the round, and
// whether the backend should choose windows.
struct ModeCase {
    const char* value;  // nullptr: unset
    bool display;
    bool wantsWindows;
};

// The rows show how the mode is read. Unset, "auto" and an empty value follow the display. "gui"
// and "GUI" want windows even without a display. "console" and "Console" refuse them even with
// one, so case does not matter. "qt" without a display gives no windows.
const ModeCase kModes[] = {
    {nullptr, false, false},  {nullptr, true, true}, {"auto", false, false},
    {"auto", true, true},     {"gui", false, true},  {"console", true, false},
    {"Console", true, false}, {"GUI", false, true},  {"qt", false, false},
    {"", true, true},
};

class BackendSelection : public UiTest {
  protected:
    // RTLD_NOLOAD returns a handle only when the fake plugin is already in the process, so asking
    // never loads it. The dlclose drops the reference this dlopen added. The marker strings say
    // why no calls came back, so a failed expectation shows the cause.
    std::string pluginCalls() {
        void* handle = dlopen(UI_FAKE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) return "(plugin not loaded)";
        auto take = reinterpret_cast<const char* (*)()>(dlsym(handle, "fakePluginTakeCalls"));
        std::string calls = take ? take() : "(no fakePluginTakeCalls)";
        dlclose(handle);
        return calls;
    }
};

TEST_F(BackendSelection, ModeAndDisplay) {
    for (const auto& c : kModes) {
        if (c.value)
            setenv("LEDGIX_UI", c.value, 1);
        else
            unsetenv("LEDGIX_UI");
        // Both display variables are cleared each round, so only the row's WAYLAND_DISPLAY
        // decides; a DISPLAY inherited from the environment would otherwise count as a display.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (c.display) setenv("WAYLAND_DISPLAY", "wayland-0", 1);
        EXPECT_EQ(ui::wantsWindows(ui::uiModeFromEnvironment()), c.wantsWindows)
            << (c.value ? c.value : "(unset)") << " display=" << c.display;
    }
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", "", 1);  // set but empty: no display
    EXPECT_FALSE(ui::displayAvailable());
    setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(ui::displayAvailable());
}

TEST_F(BackendSelection, WindowsWithoutPluginFallBackToConsole) {
    // The plugin path names a missing file, so "gui" cannot get windows. Both calls fall back to
    // the console: the dialog takes its default OK, the form closes as cancelled, the dialog is
    // written to standard error, and both calls are still logged as two lines.
    setenv("LEDGIX_UI_PLUGIN", (dir_ / "no-such-plugin.so").c_str(), 1);
    setenv("LEDGIX_UI", "gui", 1);
    CaptureStderr();
    EXPECT_EQ(ui::showMessageDialog("x", ui::MessageKind::Error, ui::OK), ui::mrOk);
    EXPECT_EQ(ui::showForm("TfrmRaporty"), ui::mrCancel);
    const std::string err = GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("[test] B\u0142\u0105d (error)\n"));
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(BackendSelection, PluginShowsDialogsFormsAndTheWaitWindow) {
    setenv("LEDGIX_UI_PLUGIN", UI_FAKE_PLUGIN, 1);
    setenv("LEDGIX_UI", "auto", 1);
    setenv("DISPLAY", ":0", 1);
    setenv("LEDGIX_UI_ANSWERS", "7", 1);
    CaptureStderr();
    // Default Ponow and cancel OK are not shown: -1 for both.
    EXPECT_EQ(ui::showMessageDialogEx("", "Ponowi\xE6?", ui::MessageKind::Warning,
                                      ui::Przerwij | ui::Ponow | ui::Pomoc, ui::Ponow, 0, 12),
              40 + 1);
    // The results match 40 plus the default index the plugin received: default=1 gives 41 and
    // default=-1 gives 39.
    EXPECT_EQ(ui::showMessageDialog("?", ui::MessageKind::Confirmation, ui::Nie), 40 - 1);
    EXPECT_EQ(ui::showForm("TfrmOpcje"), ui::mrCancel);  // the person did nothing
    ui::showWaitWindow("Prosz\xEA czeka\xE6...", true);
    ui::showWaitWindow("Raport");
    ui::hideWaitWindow();
    EXPECT_EQ(GetCapturedStderr(), "");        // nothing on the console
    EXPECT_EQ(env("LEDGIX_UI_ANSWERS"), "7");  // a person answers windows
    EXPECT_EQ(pluginCalls(),
              "dialog module=test kind=0 caption=Ostrze\u017Cenie text=Ponowi\u0107? "
              "buttons=Przerwij:&Przerwij:3,Ponow:P&on\u00F3w:4,Pomoc:Pomoc:0 default=1 cancel=-1 "
              "help=12\n"
              "dialog module=test kind=3 caption=Potwierdzenie text=? buttons=Nie:&Nie:7 "
              "default=-1 cancel=0 help=0\n"
              "form create module=test name=TfrmOpcje caption= controls=\n"
              "form run TfrmOpcje\n"
              "form close TfrmOpcje 2\n"
              "form destroy TfrmOpcje\n"
              "wait show Prosz\u0119 czeka\u0107... bar=1\n"
              "wait text Raport\n"
              "wait hide\n");
    // The UI log gets its lines whether windows or the console answer; the first line carries the
    // plugin's 41.
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 7u);  // logged in any mode
    EXPECT_THAT(lines[0], HasSubstr("\"result\": 41}"));
    EXPECT_THAT(lines[2], HasSubstr("\"form\": \"TfrmOpcje\", \"event\": \"shown\""));
    EXPECT_THAT(lines[3], HasSubstr("\"event\": \"closed\", \"result\": 2"));
}

// In console mode the dialog is answered on standard error. An empty call list is accepted because
// the plugin can still be loaded from an earlier test in this process and simply recorded no call
// here.
TEST_F(BackendSelection, ConsoleModeIgnoresThePlugin) {
    setenv("LEDGIX_UI_PLUGIN", UI_FAKE_PLUGIN, 1);
    setenv("LEDGIX_UI", "console", 1);
    setenv("DISPLAY", ":0", 1);
    CaptureStderr();
    EXPECT_EQ(ui::showMessageDialog("x", ui::MessageKind::Information, ui::OK), ui::mrOk);
    EXPECT_THAT(GetCapturedStderr(), HasSubstr("answer: 1 OK (default button)"));
    const std::string calls = pluginCalls();
    EXPECT_TRUE(calls == "" || calls == "(plugin not loaded)") << calls;
}

}  // namespace
