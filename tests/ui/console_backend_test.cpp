// Console mode: what goes to standard error and how dialogs are answered.
#include "ui_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class ConsoleBackend : public UiTest {};

// Text in the module's single-byte encoding reaches standard error as UTF-8, and CR LF splits it
// into indented lines. With OK as the only button, OK is both default and cancel, and the answer
// is 1.
TEST_F(ConsoleBackend, AnswersWithTheDefaultButtonAndShowsItInUtf8) {
    CaptureStderr();
    const int result =
        ui::showMessageDialog("Nie mo\xBFna otworzy\xE6 portu COM1.\r\nSprawd\x9F kabel.",
                              ui::MessageKind::Error, ui::OK);
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(err,
              "[test] B\u0142\u0105d (error)\n"
              "    Nie mo\u017Cna otworzy\u0107 portu COM1.\n"
              "    Sprawd\u017A kabel.\n"
              "    buttons: OK (1, default, cancel)\n"
              "    answer: 1 OK (default button)\n");
}

// LEDGIX_UI_ANSWERS is a comma list, and each dialog takes one entry. The variable is rewritten
// with the rest, so " 2,,maybe,10" remains after the 7, and " 2" still reads as 2. An empty or
// non-numeric entry gives the default Tak (6), with a warning for the non-number. 10 is returned
// though no such button is shown. Once the list is used up the variable is removed and the default
// answers again.
TEST_F(ConsoleBackend, ScriptedAnswersAreTakenInOrderThenDefault) {
    setenv("LEDGIX_UI_ANSWERS", "7, 2,,maybe,10", 1);
    const ui::ButtonMask buttons = ui::Tak | ui::Nie | ui::Anuluj;
    auto ask = [&] {
        return ui::showMessageDialog("Drukowa\xE6?", ui::MessageKind::Confirmation, buttons);
    };
    CaptureStderr();
    EXPECT_EQ(ask(), ui::mrNo);
    EXPECT_EQ(env("LEDGIX_UI_ANSWERS"), " 2,,maybe,10");
    EXPECT_EQ(ask(), ui::mrCancel);
    EXPECT_EQ(ask(), ui::mrYes);  // empty value: the default button
    EXPECT_EQ(ask(), ui::mrYes);  // not a number: the default button, with a warning
    EXPECT_EQ(env("LEDGIX_UI_ANSWERS"), "10");
    EXPECT_EQ(ask(), ui::mrYesToAll);  // taken as given, though not shown
    EXPECT_EQ(env("LEDGIX_UI_ANSWERS"), std::nullopt);
    EXPECT_EQ(ask(), ui::mrYes);
    const std::string err = GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("answer: 7 Nie (LEDGIX_UI_ANSWERS)\n"));
    EXPECT_THAT(err, HasSubstr("[test] warning: LEDGIX_UI_ANSWERS value \"maybe\" is not a "
                               "modal result; default button answers instead\n"));
    EXPECT_THAT(err, HasSubstr("answer: 10 (LEDGIX_UI_ANSWERS, no such button shown)\n"));
    EXPECT_THAT(err, HasSubstr("buttons: Tak (6, default) | Nie (7) | Anuluj (2, cancel)\n"));
    std::vector<std::string> results;
    // Each log line ends in the result field, so cutting two characters past the last colon leaves
    // the number and the closing brace, e.g. "7}".
    for (const auto& line : logLines()) results.push_back(line.substr(line.rfind(':') + 2));
    EXPECT_EQ(results, (std::vector<std::string>{"7}", "2}", "6}", "6}", "10}", "6}"}));
}

// The plain message returns 3 as scripted, not checked against any button. Its caption is the
// program name "ui_tests" unless one is given, as "Sodrin" is. Its third call finds the list used
// up and gives mrOk.
TEST_F(ConsoleBackend, PlainMessageBoxTakesAnAnswerToo) {
    setenv("LEDGIX_UI_ANSWERS", "3,7", 1);
    CaptureStderr();
    EXPECT_EQ(ui::showPlainMessage("Brak papieru"), 3);
    EXPECT_EQ(ui::showMessageDialog("?", ui::MessageKind::Confirmation, ui::Tak | ui::Nie),
              ui::mrNo);
    EXPECT_EQ(ui::showPlainMessage("Brak papieru", "Sodrin"), ui::mrOk);
    const std::string err = GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("[test] ui_tests (plain)\n    Brak papieru\n"));
    EXPECT_THAT(err, HasSubstr("[test] Sodrin (plain)\n"));
}

// A form takes no entry from the answer list, so "1" stays. It is still logged once as closed with
// result 2, an empty caption and no controls.
TEST_F(ConsoleBackend, FormClosesAtOnceAsCancelledWithoutTakingAnAnswer) {
    setenv("LEDGIX_UI_ANSWERS", "1", 1);
    CaptureStderr();
    EXPECT_EQ(ui::showForm("TfrmOpcje"), ui::mrCancel);
    EXPECT_EQ(GetCapturedStderr(),
              "[test] form TfrmOpcje: no window in console mode, closed as cancelled (2)\n");
    EXPECT_EQ(env("LEDGIX_UI_ANSWERS"), "1");
    EXPECT_EQ(
        logText(),
        "{\"module\": \"test\", \"form\": \"TfrmOpcje\", \"event\": \"closed\", \"result\": 2, "
        "\"caption\": \"\", \"controls\": {}}\n");
}

// Showing, retexting and hiding the wait window each write one line; hiding writes "done".
TEST_F(ConsoleBackend, WaitTextsGoToStandardError) {
    CaptureStderr();
    ui::showWaitWindow("Prosz\xEA czeka\xE6...");
    ui::setWaitText("Drukowanie raportu okresowego");
    ui::hideWaitWindow();
    EXPECT_EQ(GetCapturedStderr(),
              "[test] wait: Prosz\u0119 czeka\u0107...\n"
              "[test] wait: Drukowanie raportu okresowego\n"
              "[test] wait: done\n");
}

}  // namespace
