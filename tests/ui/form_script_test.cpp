// Forms on the console backend, played by LEDGIX_UI_SCRIPT: the events each
// action fires, what a person could not do, keys, closing, the script's
// position, and the form lines of the log.
#include "ui/form_script.h"

#include <algorithm>

#include "demo_form.h"
#include "tests/support/ui_log_fields.h"
#include "ui_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class FormScript : public UiTest {
  protected:
    // Runs the demo form with a script of one block for it.
    int play(const std::string& lines) {
        useScript("form TfrmDemo\n" + lines);
        CaptureStderr();
        const int result = ui::runForm(form_, logic_);
        stderr_ = GetCapturedStderr();
        return result;
    }
    // A new log, a new form and the script read from its head.
    void fresh() {
        std::filesystem::remove(logPath_);
        unsetenv("LEDGIX_UI_SCRIPT_POSITION");
        unsetenv("LEDGIX_UI_SCRIPT_ANSWERS");
        logic_ = demo::DemoLogic();
    }
    // The "event" and "action" of each form line of the log.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& line : logLines()) {
            if (line.find("\"form\": ") == std::string::npos) continue;
            std::string e = field(line, "event");
            const std::string action = field(line, "action");
            if (!action.empty()) e += " " + action;
            out.push_back(e);
        }
        return out;
    }
    static std::string field(const std::string& line, const std::string& key) {
        return test_support::jsonField(line, key);
    }
    // A control's JSON state in the last form line of the log, with its name.
    std::string lastState(const std::string& control) const {
        const std::string state = test_support::jsonControl(logLines().back(), control);
        return state.empty() ? "(none)" : "\"" + control + "\": " + state;
    }

    ui::FormDescription form_ = demo::demoForm();
    demo::DemoLogic logic_;
    std::string stderr_;
};

TEST_F(FormScript, EachActionFiresWhatAPersonsActionFires) {
    const struct {
        const char* line;
        std::vector<std::string> trace;  // after "shown"
    } cases[] = {
        {"select cmbPort COM2", {"click cmbPort", "change cmbPort"}},
        {"select pgcUstawienia #1", {"change pgcUstawienia"}},
        {"select rgrRodzaj Szczeg\u00F3\u0142owy", {"click rgrRodzaj"}},
        {"select ListBox1 POSNET THERMAL", {"click ListBox1"}},
        {"set edTimeOut 12", {"change edTimeOut"}},
        {"set dtpOd 2024-02-29", {"change dtpOd"}},
        {"click btnInfo", {"click btnInfo"}},
        {"key edTimeOut Escape", {"key edTimeOut Escape", "click btnAnuluj"}},
        {"key form Enter", {"key form Enter", "click btnOk"}},
        {"key btnInfo Enter", {"key btnInfo Enter", "click btnInfo"}},
        {"close", {"closeQuery"}},
    };
    for (const auto& c : cases) {
        fresh();
        play(std::string(c.line) + "\n");
        std::vector<std::string> expected = {"shown"};
        expected.insert(expected.end(), c.trace.begin(), c.trace.end());
        EXPECT_EQ(logic_.trace, expected) << c.line;
        EXPECT_EQ(events()[1], std::string("action ") + c.line) << c.line;
    }
}

TEST_F(FormScript, ActionsAPersonCouldNotDoAreRefusedAndTheScriptGoesOn) {
    const char* lines[] = {
        "click btnNieMa",          // unknown control
        "set medStawka 5",         // disabled
        "set dtpMiesiac 2024-03",  // hidden
        "check cbAktywna 1",       // on a page not shown
        "select cmbPort COM9",     // no such entry
        "select cmbPort #3",       // index beyond the list
        "select edTimeOut 5",      // not a list
        "set cmbPort COM3",        // a list to choose from, not to type into
        "set edTimeOut 123",       // three digits in a two-digit box
        "set edTimeOut -1",        // no sign allowed
        "set edTimeOut 1.5",       // no decimals
        "set edTimeOut abc",       // not a number
        "set dtpOd 2023-02-29",    // no such day
        "set dtpOd 01.02.2024",    // not yyyy-mm-dd
        "click lbPort",            // a label is no button
        "check btnOk 1",           // not a check box
        "key form Space",          // only Enter and Escape
        "double-click btnOk",      // unknown action
        "answer tak",              // not a modal result
        "close now",               // close takes nothing
    };
    std::string script;
    for (const char* line : lines) script += std::string(line) + "\n";
    script += "set edTimeOut 9\n";  // still played after all of them
    EXPECT_EQ(play(script), ui::mrCancel);
    std::vector<std::string> expected = {"shown"};
    for (const char* line : lines) expected.push_back(std::string("refused ") + line);
    expected.push_back("action set edTimeOut 9");
    expected.push_back("closed");
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(logic_.trace, (std::vector<std::string>{"shown", "change edTimeOut"}));
    EXPECT_EQ(lastState("edTimeOut"),
              "\"edTimeOut\": {\"kind\": \"number\", \"text\": \"9\", \"enabled\": true, "
              "\"visible\": true}");
    EXPECT_THAT(stderr_, HasSubstr("[test] form TfrmDemo: refused \"set medStawka 5\": medStawka "
                                   "is disabled\n"));
    EXPECT_THAT(stderr_, HasSubstr("refused \"check cbAktywna 1\": cbAktywna is on a page of "
                                   "pgcUstawienia not shown\n"));
}

TEST_F(FormScript, ControlsOnAnotherPageAreReachedAfterChoosingItsTab) {
    play(
        "select pgcUstawienia Stawki VAT\n"
        "check cbAktywna 1\n"
        "set medStawka -5,25\n"
        "check cbAktywna 1\n"  // already ticked: no click
        "set edKasjer Kowalski\n"
        "set edKasjer Kowalskiewicz\n"  // longer than 8 characters
        "set edGotowka 5\n"             // read-only
        "select pgcUstawienia &Transmisja\n"
        "set medStawka 1\n");  // on the page no longer shown
    EXPECT_EQ(events(),
              (std::vector<std::string>{
                  "shown", "action select pgcUstawienia Stawki VAT", "action check cbAktywna 1",
                  "action set medStawka -5,25", "action check cbAktywna 1",
                  "action set edKasjer Kowalski", "refused set edKasjer Kowalskiewicz",
                  "refused set edGotowka 5", "action select pgcUstawienia &Transmisja",
                  "refused set medStawka 1", "closed"}));
    EXPECT_EQ(logic_.trace, (std::vector<std::string>{"shown", "change pgcUstawienia",
                                                      "click cbAktywna", "change medStawka",
                                                      "change edKasjer", "change pgcUstawienia"}));
    EXPECT_EQ(lastState("medStawka"),
              "\"medStawka\": {\"kind\": \"number\", \"text\": \"-5,25\", \"enabled\": true, "
              "\"visible\": true}");
}

TEST_F(FormScript, EntriesAreChosenByTextWithoutAccelsByIndexOrWithBlanksFolded) {
    const struct {
        const char* control;
        const char* argument;
        int index;
    } cases[] = {
        {"pgcUstawienia", "Transmisja", 0},           // '&' in the entry ignored
        {"pgcUstawienia", "&Stawki VAT", 1},          // and in the script
        {"cmbPort", "#1", 1},                         // by index
        {"cmbPort", "kavrel.dll (Optimus VIVO)", 2},  // no-break space and padding folded
        {"rgrRodzaj", "Szczeg\u00F3\u0142owy", 1},    // UTF-8 in the script
    };
    for (const auto& c : cases) {
        fresh();
        play(std::string("select ") + c.control + " " + c.argument + "\n");
        EXPECT_EQ(events()[1], std::string("action select ") + c.control + " " + c.argument);
        EXPECT_THAT(lastState(c.control), HasSubstr("\"index\": " + std::to_string(c.index)))
            << c.argument;
    }
}

TEST_F(FormScript, KeysGoToTheHandlerFirstThenToTheDefaultOrCancelButton) {
    // The handler keeps Enter on the cashier box: no button pressed.
    play("select pgcUstawienia #1\nkey edKasjer Enter\nkey form Escape\nset edTimeOut 5\n");
    EXPECT_EQ(logic_.trace,
              (std::vector<std::string>{"shown", "change pgcUstawienia", "key edKasjer Enter",
                                        "key form Escape", "click btnAnuluj"}));
    // btnAnuluj's modal result closed the form; the last line was not played.
    EXPECT_EQ(events().back(), "closed");
    EXPECT_THAT(logLines().back(), HasSubstr("\"event\": \"closed\", \"result\": 2,"));
    EXPECT_THAT(stderr_, HasSubstr("closed before line 5 \"set edTimeOut 5\", which is not "
                                   "played"));
}

TEST_F(FormScript, MessagesTakeTheScriptsAnswersFirst) {
    setenv("LEDGIX_UI_ANSWERS", "7", 1);
    EXPECT_EQ(play("set edTimeOut 0\n"
                   "answer 1\n"
                   "click btnOk\n"  // the warning takes the script's answer, not the 7
                   "set edTimeOut 5\n"
                   "answer 7\n"
                   "click btnOk\n"    // Nie from the script: stays open
                   "click btnOk\n"    // Nie from LEDGIX_UI_ANSWERS
                   "click btnOk\n"),  // none left: Tak, the default button
              ui::mrOk);
    std::vector<std::string> results;
    for (const auto& line : logLines())
        if (line.find("\"kind\": ") != std::string::npos &&
            line.find("\"form\"") == std::string::npos)
            results.push_back(line.substr(line.rfind(": ") + 2));
    EXPECT_THAT(results, ElementsAre("1}", "7}", "7}", "6}"));
    EXPECT_EQ(events().back(), "closed");
    EXPECT_THAT(stderr_, HasSubstr("answer: 7 Nie (LEDGIX_UI_SCRIPT)\n"));
    EXPECT_EQ(env("LEDGIX_UI_ANSWERS"), std::nullopt);
    EXPECT_EQ(env("LEDGIX_UI_SCRIPT_ANSWERS"), std::nullopt);
}

TEST_F(FormScript, AHandlersErrorIsShownAndTheFormStaysOpen) {
    play("click btnInfo\nset edTimeOut 3\n");
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1],
              "{\"module\": \"test\", \"kind\": \"error\", \"caption\": \"B\u0142\u0105d\", "
              "\"text\": \"B\u0142\u0105d przy pobieraniu danych\", \"buttons\": [\"OK\"], "
              "\"default\": \"OK\", \"cancel\": \"OK\", \"result\": 1}");
    EXPECT_EQ(events(), (std::vector<std::string>{"shown", "action click btnInfo",
                                                  "action set edTimeOut 3", "closed"}));
}

// A failing handler of a button with a modal result: the error is shown and
// the result still closes the form, whether the button was clicked or
// pressed with Enter (on it, or as the form's default button).
TEST_F(FormScript, AFailingButtonWithAModalResultStillClosesTheForm) {
    auto info = std::find_if(form_.controls.begin(), form_.controls.end(),
                             [](const auto& c) { return c.name == "btnInfo"; });
    ASSERT_NE(info, form_.controls.end());
    info->modalResult = ui::mrAbort;
    info->isDefault = true;
    for (auto& c : form_.controls)
        if (c.name == "btnOk") c.isDefault = false;
    for (const char* press : {"click btnInfo\n", "key btnInfo Enter\n", "key form Enter\n"}) {
        SCOPED_TRACE(press);
        fresh();
        EXPECT_EQ(play(std::string(press) + "set edTimeOut 3\n"), ui::mrAbort);
        const auto lines = logLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_THAT(lines[1], HasSubstr("\"kind\": \"error\""));
        EXPECT_EQ(events().back(), "closed");
        EXPECT_THAT(stderr_, HasSubstr("which is not played"));
    }
}

TEST_F(FormScript, CloseBoxAsksTheHandler) {
    logic_.allowClose = false;
    EXPECT_EQ(play("close\nset edTimeOut 4\n"), ui::mrCancel);
    EXPECT_EQ(events(), (std::vector<std::string>{"shown", "action close", "action set edTimeOut 4",
                                                  "closed"}));
}

TEST_F(FormScript, FormsWithoutTheirBlockAtTheHeadCloseAtOnce) {
    // No script: closed at once, no handler runs.
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    EXPECT_EQ(GetCapturedStderr(),
              "[test] form TfrmDemo: no window in console mode, closed as cancelled (2)\n");
    EXPECT_TRUE(logic_.trace.empty());
    EXPECT_EQ(events(), (std::vector<std::string>{"closed"}));

    // The script's head is another form's block: closed at once, nothing used.
    useScript("# set-up\n\nform TfrmOther\nclick btnOk\nform TfrmDemo\nclick btnAnuluj\n");
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    EXPECT_EQ(GetCapturedStderr(),
              "[test] form TfrmDemo: the script's next line is \"form TfrmOther\" (line 3), "
              "closed as cancelled (2)\n");
    EXPECT_TRUE(logic_.trace.empty());

    // Its block taken, TfrmDemo's is next.
    ui::FormDescription other;
    other.name = "TfrmOther";
    auto ok = ui::button("btnOk", "OK");
    ok.modalResult = ui::mrOk;
    other.controls = {ok};
    ui::FormLogic none;
    CaptureStderr();
    EXPECT_EQ(ui::runForm(other, none), ui::mrOk);
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    EXPECT_EQ(logic_.trace, (std::vector<std::string>{"shown", "click btnAnuluj"}));
    // The script is used up.
    EXPECT_EQ(ui::runForm(other, none), ui::mrCancel);
    EXPECT_THAT(GetCapturedStderr(),
                HasSubstr("form TfrmOther: the script has no more lines, closed as cancelled"));
}

TEST_F(FormScript, AByteOrderMarkAndWindowsLineEndsAreNoPartOfTheLines) {
    useScript(
        "\xEF\xBB\xBF"
        "form TfrmDemo\r\nset edTimeOut 12\r\nclick btnAnuluj\r\n");
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form_, logic_), ui::mrCancel);
    GetCapturedStderr();
    EXPECT_EQ(logic_.trace,
              (std::vector<std::string>{"shown", "change edTimeOut", "click btnAnuluj"}));
    EXPECT_EQ(events(), (std::vector<std::string>{"shown", "action set edTimeOut 12",
                                                  "action click btnAnuluj", "closed"}));
}

TEST_F(FormScript, ThePositionBelongsToTheScriptNamed) {
    useScript("form TfrmDemo\nset edTimeOut 1\nform TfrmDemo\nset edTimeOut 2\n", "a.txt");
    CaptureStderr();
    ui::runForm(form_, logic_);
    EXPECT_EQ(lastState("edTimeOut").find("\"text\": \"1\"") != std::string::npos, true);
    // Another script starts from its head.
    useScript("form TfrmDemo\nset edTimeOut 3\n", "b.txt");
    ui::runForm(form_, logic_);
    EXPECT_THAT(lastState("edTimeOut"), HasSubstr("\"text\": \"3\""));
    // Back to the first: the position stored is for b.txt, so a.txt starts over.
    useScript("form TfrmDemo\nset edTimeOut 1\nform TfrmDemo\nset edTimeOut 2\n", "a.txt");
    ui::runForm(form_, logic_);
    EXPECT_THAT(lastState("edTimeOut"), HasSubstr("\"text\": \"1\""));
    ui::runForm(form_, logic_);
    EXPECT_THAT(lastState("edTimeOut"), HasSubstr("\"text\": \"2\""));
    GetCapturedStderr();
}

TEST_F(FormScript, AnInvalidDescriptionIsNotShown) {
    const struct {
        const char* name;
        void (*spoil)(ui::FormDescription&);
        const char* fault;
    } cases[] = {
        {"twice", [](ui::FormDescription& f) { f.controls.push_back(ui::edit("edTimeOut")); },
         "two controls named edTimeOut"},
        {"parent", [](ui::FormDescription& f) { f.controls[2].parent = "pnlNie"; },
         "cmbPort: no parent pnlNie"},
        {"page", [](ui::FormDescription& f) { f.controls[4].page = 2; },
         "cbAktywna: no page 2 on pgcUstawienia"},
        {"index", [](ui::FormDescription& f) { f.controls[2].index = 3; },
         "cmbPort: index out of range"},
        {"label parent", [](ui::FormDescription& f) { f.controls[2].parent = "lbPort"; },
         "cmbPort: lbPort holds no controls"},
    };
    for (const auto& c : cases) {
        ui::FormDescription f = demo::demoForm();
        c.spoil(f);
        EXPECT_EQ(ui::descriptionFault(f), c.fault) << c.name;
        CaptureStderr();
        EXPECT_EQ(ui::runForm(f, logic_), ui::mrCancel);
        EXPECT_THAT(GetCapturedStderr(), HasSubstr(c.fault));
    }
    EXPECT_EQ(ui::descriptionFault(demo::demoForm()), "");
}

TEST(NumberBox, WhatAPersonCanType) {
    ui::ControlDescription timeout = ui::number("t", 2, 0, false);
    ui::ControlDescription rate = ui::number("r", 2, 2, true);
    const struct {
        const ui::ControlDescription& box;
        const char* text;
        bool fits;
    } cases[] = {
        {timeout, "", true},     {timeout, "8", true},   {timeout, "99", true},
        {timeout, "100", false}, {timeout, "-1", false}, {timeout, "1.", false},
        {timeout, " 1", false},  {rate, "-99,99", true}, {rate, "22.5", true},
        {rate, ".5", true},      {rate, "-", false},     {rate, "1.234", false},
        {rate, "1.2.3", false},  {rate, ".", false},     {rate, "--1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::fitsNumberBox(c.box, c.text), c.fits) << c.text;
    EXPECT_EQ(ui::numberBoxValue("-5,25"), -5.25);
    EXPECT_EQ(ui::numberBoxValue(""), std::nullopt);
    EXPECT_EQ(ui::numberBoxValue("1e5"), std::nullopt);
}

}  // namespace
