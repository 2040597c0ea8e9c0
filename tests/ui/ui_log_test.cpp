// LEDGIX_UI_LOG: one JSON line per dialog, form and wait-window change.
#include <fcntl.h>
#include <sys/wait.h>

#include "ui/json_line.h"
#include "ui_fixture.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class UiLog : public UiTest {};

TEST(JsonQuoted, EscapesWhatJsonRequires) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", "\"\""},
        {"Zwyk\u0142y tekst", "\"Zwyk\u0142y tekst\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"1\r\n2\t3", "\"1\\r\\n2\\t3\""},
        {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001F\x7F\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::jsonQuoted(c.in), c.out);
}

// The three results follow the unattended rules: Ponow is the default (4), no buttons closes the
// dialog (2), and a plain message answers OK (1). The non-UTF-8 input bytes appear in the log as
// UTF-8.
TEST_F(UiLog, DialogLineInUtf8WithDisplayedCaptions) {
    // Console dialogs print to stderr; it is captured only to keep the test output quiet.
    CaptureStderr();
    ui::setModuleName("sodrin");
    ui::showMessageDialog(
        "Zaj\xEAty port \"COM1\"\\\r\nSpr\xF3"
        "bowa\xE6 ponownie?",
        ui::MessageKind::Error, ui::Przerwij | ui::Ponow | ui::Ignoruj);
    ui::showMessageDialogEx("W\xB3\x61sny", "\tx\x01", ui::MessageKind::Custom, 0, 0, 0);
    ui::showPlainMessage("Brak papieru");
    GetCapturedStderr();
    EXPECT_EQ(
        logText(),
        "{\"module\": \"sodrin\", \"kind\": \"error\", \"caption\": \"B\u0142\u0105d\", "
        "\"text\": \"Zaj\u0119ty port \\\"COM1\\\"\\\\\\r\\nSpr\u00F3bowa\u0107 ponownie?\", "
        "\"buttons\": [\"Przerwij\", \"Pon\u00F3w\", \"Ignoruj\"], \"default\": \"Pon\u00F3w\", "
        "\"cancel\": null, \"result\": 4}\n"
        "{\"module\": \"sodrin\", \"kind\": \"custom\", \"caption\": \"W\u0142asny\", "
        "\"text\": \"\\tx\\u0001\", \"buttons\": [], \"default\": null, \"cancel\": null, "
        "\"result\": 2}\n"
        "{\"module\": \"sodrin\", \"kind\": \"plain\", \"caption\": \"ui_tests\", "
        "\"text\": \"Brak papieru\", \"buttons\": [\"OK\"], \"default\": \"OK\", \"cancel\": "
        "\"OK\", "
        "\"result\": 1}\n");
}

TEST_F(UiLog, EveryKindIsNamed) {
    CaptureStderr();
    // Kinds 0 to 4 in enum order must map to the names in the expected list, in that order.
    for (int k = 0; k <= 4; ++k)
        ui::showMessageDialog("x", static_cast<ui::MessageKind>(k), ui::OK);
    GetCapturedStderr();
    std::vector<std::string> kinds;
    for (const auto& line : logLines()) {
        // Adding 9 skips the nine characters of "kind": " to reach the value.
        const auto at = line.find("\"kind\": \"") + 9;
        kinds.push_back(line.substr(at, line.find('"', at) - at));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"warning", "error", "information", "confirmation",
                                               "custom"}));
}

// The second show replaces the please-wait text and so logs as "text", and hide repeats the last
// text.
TEST_F(UiLog, WaitWindowLines) {
    CaptureStderr();
    ui::setModuleName("ledgix");
    ui::showWaitWindow("Prosz\xEA czeka\xE6...");
    ui::showWaitWindow("Test sterownik\xF3w");
    ui::hideWaitWindow();
    GetCapturedStderr();
    EXPECT_EQ(logText(),
              "{\"module\": \"ledgix\", \"wait\": \"show\", \"text\": \"Prosz\u0119 "
              "czeka\u0107...\"}\n"
              "{\"module\": \"ledgix\", \"wait\": \"text\", \"text\": \"Test "
              "sterownik\u00F3w\"}\n"
              "{\"module\": \"ledgix\", \"wait\": \"hide\", \"text\": \"Test "
              "sterownik\u00F3w\"}\n");
}

TEST_F(UiLog, NoLogWithoutTheVariable) {
    // With the variable unset, no file is created at all, not even an empty one.
    unsetenv("LEDGIX_UI_LOG");
    CaptureStderr();
    EXPECT_EQ(ui::showMessageDialog("x", ui::MessageKind::Information, ui::OK), ui::mrOk);
    GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(logPath_));
}

TEST_F(UiLog, UnwritableLogDoesNotBreakTheCall) {
    // The "missing" directory is never created, so opening the log fails on every call.
    setenv("LEDGIX_UI_LOG", (dir_ / "missing" / "ui.log").c_str(), 1);
    setenv("LEDGIX_UI_ANSWERS", "7", 1);
    CaptureStderr();
    // The scripted 7 answers only the first dialog; the second falls back to its default, Tak.
    EXPECT_EQ(ui::showMessageDialog("x", ui::MessageKind::Confirmation, ui::Tak | ui::Nie),
              ui::mrNo);
    EXPECT_EQ(ui::showMessageDialog("x", ui::MessageKind::Confirmation, ui::Tak | ui::Nie),
              ui::mrYes);
    const std::string err = GetCapturedStderr();
    // At most one note per process about the log.
    size_t notes = 0;
    // Each match advances the search by one, so every occurrence of the note is counted.
    for (size_t at = 0; (at = err.find("cannot write the UI log", at)) != std::string::npos; ++at)
        ++notes;
    EXPECT_LE(notes, 1u);
}

// Several processes append at once; every line must stay whole.
TEST_F(UiLog, LinesOfSeveralProcessesDoNotInterleave) {
    // Four children each write 150 lines, giving 600 in all.
    constexpr int kProcesses = 4, kLines = 150;
    const std::string longText(3000, 'x');  // longer than a pipe buffer's atomic size
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // Each child takes its own two-character module name and sends its console output to
        // /dev/null. _exit ends the child without returning into gtest or running exit handlers.
        if (pid == 0) {
            ui::setModuleName("p" + std::to_string(p));
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, STDERR_FILENO);
            for (int i = 0; i < kLines; ++i)
                ui::showMessageDialog(longText, ui::MessageKind::Information, ui::OK);
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // A child that failed or was killed fails the test before any line is checked.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto lines = logLines();
    // An exact count shows no line was lost or merged into another.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kProcesses * kLines));
    std::map<std::string, int> perModule;
    for (const auto& line : lines) {
        // rfind with position 0 only matches at the start, so this is a starts-with check.
        ASSERT_EQ(line.rfind("{\"module\": \"p", 0), 0u) << line.substr(0, 40);
        ASSERT_NE(line.find("\"text\": \"" + longText + "\""), std::string::npos);
        // The last 12 characters are exactly "result": 1}.
        ASSERT_EQ(line.substr(line.size() - 12), "\"result\": 1}");
        // The prefix {"module": " is 12 characters, so characters 12 and 13 are "p0" to "p3"; this
        // needs fewer than ten processes.
        ++perModule[line.substr(12, 2)];
    }
    for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(perModule["p" + std::to_string(p)], kLines);
}

}  // namespace
