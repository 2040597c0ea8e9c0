// The plugin in a host without Qt (a child process that links only ui): it
// creates the application itself, on the offscreen platform; where no
// display opens, the plugin is missing or another Qt runs, the console
// serves and standard error says why once, however many library copies ask.
#include "qt_fixture.h"
#include "tests/support/child_process.h"

namespace {

using ::testing::HasSubstr;

struct HostRun {
    int status = -1;
    std::string out, err;
};

class QtHosts : public UiTest {
  protected:
    // Runs the host program with only these variables set (a window that
    // waits for a person would be a fault: it is stopped).
    HostRun host(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& variables) {
        std::vector<std::string> command = {"env", "-i", "PATH=/usr/bin:/bin",
                                            "HOME=" + dir_.string()};
        command.insert(command.end(), variables.begin(), variables.end());
        command.push_back(UI_QT_HOST);
        command.insert(command.end(), arguments.begin(), arguments.end());
        const auto run = test_support::runProgram(command, {}, std::chrono::seconds(120));
        return {run.exitCode, run.out, run.err};
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(QtHosts, AHostWithoutQtGetsWindowsAndTheConsolesLog) {
    useScript(
        "form TfrmDemo\nselect cmbPort COM2\nset edTimeOut 12\nselect pgcUstawienia #1\n"
        "check cbAktywna 1\nset medStawka 3,5\nanswer 6\nclick btnOk\n");
    const std::string script = "LEDGIX_UI_SCRIPT=" + std::string(std::getenv("LEDGIX_UI_SCRIPT"));
    const std::string consoleLog = (dir_ / "console.log").string();
    const std::string qtLog = (dir_ / "qt.log").string();
    const HostRun console =
        host({"demo"}, {script, "LEDGIX_UI=console", "LEDGIX_UI_LOG=" + consoleLog});
    const HostRun qt =
        host({"demo"}, {script, "LEDGIX_UI=gui", "QT_QPA_PLATFORM=offscreen",
                        std::string("LEDGIX_UI_PLUGIN=") + UI_QT_PLUGIN, "LEDGIX_UI_LOG=" + qtLog});
    EXPECT_EQ(console.out, "result 1\nwindows no\n") << console.err;
    EXPECT_EQ(qt.out, "result 1\nwindows yes\n") << qt.err;
    EXPECT_EQ(count(qt.err, "ledgix ui:"), 0) << qt.err;
    EXPECT_THAT(test_support::readBytes(consoleLog), HasSubstr("\"action\": \"click btnOk\""));
    EXPECT_EQ(test_support::readBytes(qtLog), test_support::readBytes(consoleLog));
}

// An installed driver is a link in the driver directory to the module beside
// the plugin: its copy of ui finds the plugin beside the module's real file.
TEST_F(QtHosts, ALibraryLoadedThroughALinkFindsThePluginBesideItsFile) {
    const auto modules = dir_ / "modules", drivers = dir_ / "drivers";
    std::filesystem::create_directories(modules);
    std::filesystem::create_directories(drivers);
    std::filesystem::copy_file(UI_ANSWER_PROBE, modules / "probe.so");
    std::filesystem::create_symlink(UI_QT_PLUGIN, modules / "ledgix-ui-qt.so");
    std::filesystem::create_symlink(modules / "probe.so", drivers / "probe.so");
    useScript("form TfrmProbe\nclick btnOk\n");
    const HostRun r = host({"form", (drivers / "probe.so").string()},
                           {"LEDGIX_UI=gui", "QT_QPA_PLATFORM=offscreen",
                            "LEDGIX_UI_SCRIPT=" + std::string(std::getenv("LEDGIX_UI_SCRIPT"))});
    EXPECT_EQ(r.out, "result 1 windows yes\n") << r.err;
    EXPECT_EQ(count(r.err, "ledgix ui:"), 0) << r.err;
}

TEST_F(QtHosts, NoWindowsMeansTheConsoleAndOneLineSayingWhy) {
    const std::string plugin = std::string("LEDGIX_UI_PLUGIN=") + UI_QT_PLUGIN;
    const struct {
        std::vector<std::string> variables;
        const char* why;
    } cases[] = {
        {{"LEDGIX_UI=gui", plugin, "DISPLAY=:79"}, "no X display opens at DISPLAY=\":79\""},
        {{"LEDGIX_UI=auto", plugin, "DISPLAY=:79"}, "no X display opens"},
        {{"LEDGIX_UI=gui", plugin}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{"LEDGIX_UI=gui", plugin, "QT_QPA_PLATFORM=xcb", "DISPLAY=:79"}, "no X display opens"},
        {{"LEDGIX_UI=gui", plugin, "QT_QPA_PLATFORM=nosuchplatform"},
         "platform plugin \"nosuchplatform\" is not installed"},
        {{"LEDGIX_UI=gui", "LEDGIX_UI_PLUGIN=/nonexistent/ledgix-ui-qt.so"}, "/nonexistent"},
        {{"LEDGIX_UI=gui", plugin, "QT_QPA_PLATFORM=offscreen",
          std::string("UI_QT_PRELOAD=") + UI_FAKE_QT5},
         "another Qt (libQt5Core.so.5)"},
    };
    for (const auto& c : cases) {
        const HostRun r = host({"confirm", UI_ANSWER_PROBE}, c.variables);
        const std::string label = c.variables.back();
        // Both copies answered on the console with their default buttons.
        EXPECT_EQ(r.out, "answers 6 6\n") << label << "\n" << r.err;
        EXPECT_EQ(count(r.err, "(confirmation)"), 2) << label;
        EXPECT_EQ(count(r.err, "ledgix ui:"), 1) << label << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.why)) << label;
    }
}

}  // namespace
