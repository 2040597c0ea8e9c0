// The demo form end to end on the console backend: a script sets it up as a
// person would, and the log and standard error say what a person would see,
// byte for byte where the log's format is fixed.
#include "demo_form.h"

#include "ui_fixture.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class DemoForm : public UiTest {};

TEST_F(DemoForm, AScriptSetsItUpFromStartToEnd) {
    // The module name set here prefixes each standard error line as "[ledgix]" and fills the
    // "module" field of every log line, both form lines and the dialog line.
    ui::setModuleName("ledgix");
    useScript(
        "# set up COM2 with a 22 % rate\n"
        "form TfrmDemo\n"
        "  select cmbPort COM2\n"
        "select pgcUstawienia #1\n"
        "check cbAktywna 1\n"
        "set medStawka 22,00   \n"
        "click btnNie\n"
        "\n"
        "answer 6\n"
        "key form Enter\n"
        "set edKasjer never played\n");
    auto form = demo::demoForm();
    demo::DemoLogic logic;
    // Capturing starts before runForm, so every console line the form and its dialog write is in
    // the captured text.
    CaptureStderr();
    EXPECT_EQ(ui::runForm(form, logic), ui::mrOk);
    // The refused click does not stop the script. The dialog's lines come before "key form Enter"
    // because an action is reported only after the handlers it fired have returned.
    EXPECT_EQ(GetCapturedStderr(),
              "[ledgix] form TfrmDemo: shown\n"
              "[ledgix] form TfrmDemo: select cmbPort COM2\n"
              "[ledgix] form TfrmDemo: select pgcUstawienia #1\n"
              "[ledgix] form TfrmDemo: check cbAktywna 1\n"
              "[ledgix] form TfrmDemo: set medStawka 22,00\n"
              "[ledgix] form TfrmDemo: refused \"click btnNie\": no control btnNie\n"
              "[ledgix] Potwierdzenie (confirmation)\n"
              "    Zapisa\u0107 ustawienia?\n"
              "    buttons: Tak (6, default) | Nie (7, cancel)\n"
              "    answer: 6 Tak (LEDGIX_UI_SCRIPT)\n"
              "[ledgix] form TfrmDemo: key form Enter\n"
              "[ledgix] form TfrmDemo: closed before line 11 \"set edKasjer never played\", "
              "which is not played\n"
              "[ledgix] form TfrmDemo: closed (1)\n");

    // The log has 9 lines: shown, four actions, the refused click, the confirmation, the Enter key
    // and closed.
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 9u);
    // The shown line is compared whole and holds the state before any action: no port chosen
    // (index -1, empty text), medStawka disabled, dtpMiesiac hidden. Controls appear in the order
    // the description declares them, not sorted by name.
    const std::string shown =
        "{\"module\": \"ledgix\", \"form\": \"TfrmDemo\", \"event\": \"shown\", \"caption\": "
        "\"Ustawienia drukarki\", \"controls\": {\"pgcUstawienia\": {\"kind\": \"tabs\", "
        "\"items\": [\"&Transmisja\", \"Stawki VAT\"], \"index\": 0, \"enabled\": true, "
        "\"visible\": true}, \""
        "lbPort\": {\"kind\": \"label\", \"caption\": \"&Numer portu:\", \"enabled\": true, "
        "\"visible\": true}, \""
        "cmbPort\": {\"kind\": \"list\", \"text\": \"\", \"items\": [\"COM1\", \"COM2\", "
        "\"kavrel.dll\u00A0   (Optimus VIVO)\"], \"index\": -1, \"enabled\": true, \"visible\": "
        "true}, \""
        "edTimeOut\": {\"kind\": \"number\", \"text\": \"8\", \"enabled\": true, \"visible\": "
        "true}, \""
        "cbAktywna\": {\"kind\": \"check\", \"caption\": \"Stawka &aktywna\", \"checked\": false, "
        "\"enabled\": true, \"visible\": true}, \""
        "medStawka\": {\"kind\": \"number\", \"text\": \"\", \"enabled\": false, \"visible\": "
        "true}, \""
        "edKasjer\": {\"kind\": \"edit\", \"text\": \"\", \"enabled\": true, \"visible\": true}, \""
        "edGotowka\": {\"kind\": \"edit\", \"text\": \"0.00\", \"enabled\": true, \"visible\": "
        "true}, \""
        "rgrRodzaj\": {\"kind\": \"radio\", \"caption\": \"Rodzaj raportu\", \"items\": "
        "[\"Sumaryczny\", \"Szczeg\u00F3\u0142owy\"], \"index\": 0, \"enabled\": true, "
        "\"visible\": true}, \""
        "dtpOd\": {\"kind\": \"date\", \"text\": \"2024-02-01\", \"enabled\": true, \"visible\": "
        "true}, \""
        "dtpMiesiac\": {\"kind\": \"date\", \"text\": \"2024-01-01\", \"enabled\": true, "
        "\"visible\": false}, \""
        "ListBox1\": {\"kind\": \"listbox\", \"items\": [\"Aktywna drukarka\", \"POSNET "
        "THERMAL\"], \"index\": -1, \"enabled\": true, \"visible\": true}, \""
        "btnOk\": {\"kind\": \"button\", \"caption\": \"O&K\", \"enabled\": true, \"visible\": "
        "true}, \""
        "btnAnuluj\": {\"kind\": \"button\", \"caption\": \"&Anuluj\", \"enabled\": true, "
        "\"visible\": true}, \""
        "btnInfo\": {\"kind\": \"button\", \"caption\": \"&Info\", \"enabled\": true, \"visible\": "
        "true}, \""
        "sbStatus\": {\"kind\": \"status\", \"text\": \"Wybierz port\", \"enabled\": true, "
        "\"visible\": true}}}";
    EXPECT_EQ(lines[0], shown);
    // Every form line starts with head, then its event (and action), then caption, so only this
    // prefix is compared for lines whose control states change from line to line.
    const std::string head = "{\"module\": \"ledgix\", \"form\": \"TfrmDemo\", \"event\": ";
    const std::string caption = "\"caption\": \"Ustawienia drukarki\", \"controls\": {";
    const char* actions[] = {"\"action\", \"action\": \"select cmbPort COM2\", ",
                             "\"action\", \"action\": \"select pgcUstawienia #1\", ",
                             "\"action\", \"action\": \"check cbAktywna 1\", ",
                             "\"action\", \"action\": \"set medStawka 22,00\", ",
                             "\"refused\", \"action\": \"click btnNie\", "};
    // rfind(prefix, 0) returning 0 is a starts-with test; lines[0] is the shown line, hence i + 1.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i + 1].rfind(head + actions[i] + caption, 0), 0u) << i;
    // The confirmation line has no "form" field, and its result is 6, the script's answer.
    EXPECT_EQ(
        lines[6],
        "{\"module\": \"ledgix\", \"kind\": \"confirmation\", \"caption\": \"Potwierdzenie\", "
        "\"text\": \"Zapisa\u0107 ustawienia?\", \"buttons\": [\"Tak\", \"Nie\"], \"default\": "
        "\"Tak\", \"cancel\": \"Nie\", \"result\": 6}");
    EXPECT_EQ(lines[7].rfind(head + "\"action\", \"action\": \"key form Enter\", " + caption, 0),
              0u);
    // The closed line puts "result": 1 before the caption, and its control states are what all the
    // played actions left behind.
    EXPECT_EQ(lines[8].rfind(head + "\"closed\", \"result\": 1, " + caption, 0), 0u);
    // What the actions left: the port chosen, the rate box enabled and filled.
    for (const char* state :
         {"\"cmbPort\": {\"kind\": \"list\", \"text\": \"COM2\", \"items\": [\"COM1\", \"COM2\", "
          "\"kavrel.dll\u00A0   (Optimus VIVO)\"], \"index\": 1, \"enabled\": true, \"visible\": "
          "true}",
          "\"pgcUstawienia\": {\"kind\": \"tabs\", \"items\": [\"&Transmisja\", \"Stawki VAT\"], "
          "\"index\": 1, \"enabled\": true, \"visible\": true}",
          "\"cbAktywna\": {\"kind\": \"check\", \"caption\": \"Stawka &aktywna\", \"checked\": "
          "true, "
          "\"enabled\": true, \"visible\": true}",
          "\"medStawka\": {\"kind\": \"number\", \"text\": \"22,00\", \"enabled\": true, "
          "\"visible\": true}",
          "\"sbStatus\": {\"kind\": \"status\", \"text\": \"Port: COM2\", \"enabled\": true, "
          "\"visible\": true}}}"})
        EXPECT_NE(lines[8].find(state), std::string::npos) << state;
}

}  // namespace
