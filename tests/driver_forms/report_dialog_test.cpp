// The periodic-report dialog (TfrmRaporty) of both drivers, played by scripts
// against the emulator: the report frames on the wire, the messages, the
// state of the controls, and the report choice that outlives the dialog.
#include <cstdio>

#include "platform/date_time.h"
#include "tests/driver_forms/dialog_fixture.h"
#include "ui/form.h"

namespace formstest {
namespace {

// Every report the Sodrin dialog sends follows these frames on the wire, so each expected wire is
// this prelude plus the report's own checked payload.
const std::string kPrelude = kDle + checked("1#e") + kEnq;  // ready, then the error mode

// Dates are formatted the way the dialog's pickers show them, so the expected texts follow
// ui::dateText and need no format of their own.
std::string ymd(int year, int month, int day) {
    return ui::dateText({year, month, day});
}

class SodrinReportDialog : public DialogTest {};

// Each case chooses its report, so the choice one leaves does not matter.
TEST_F(SodrinReportDialog, EachReportGoesOutAsItsFrameAndBadRangesAreRefused) {
    // The payloads show the encoding: the years go as year % 100 without a leading zero (2005 as
    // 5, 2000 as 0), then month and day for the start and the end, then a number for the choice
    // (#0 gives 0, #1 gives 6, #2 gives 1, #3 gives 7). Reports by numbers go as 16 or 17 for
    // choices #0 and #1, then "#o" and "first/last/".
    struct Case {
        const char* what;
        const char* script;
        std::string payload;  // empty: nothing sent
        std::string message;  // UTF-8; empty: none
    } cases[] = {
        {"full by dates",
         "select rgrRaportyFiskWgDat #0\nset dtpDataPocz 2024-03-01\n"
         "set dtpDataKonc 2024-03-31\nclick btnDrukuj\n",
         "24;3;1;24;3;31;0#o", ""},
        {"one day is a range",
         "select rgrRaportyFiskWgDat #0\nset dtpDataPocz 1999-12-31\n"
         "set dtpDataKonc 1999-12-31\nclick btnDrukuj\n",
         "99;12;31;99;12;31;0#o", ""},
        {"sales summary by dates",
         "select rgrRaportyFiskWgDat #2\nset dtpDataPocz 2005-03-01\n"
         "set dtpDataKonc 2005-03-31\nclick btnDrukuj\n",
         "5;3;1;5;3;31;1#o", ""},
        {"reversed dates",
         "select rgrRaportyFiskWgDat #0\nset dtpDataPocz 2024-04-02\n"
         "set dtpDataKonc 2024-04-01\nclick btnDrukuj\n",
         "", "Data pocz\u0105tkowa jest p\u00f3\u017cniejsza ni\u017c data ko\u0144cowa."},
        {"month of a leap year",
         "select rgrRaportyFiskWgDat #1\nset dtpMiesiac 2024-02\n"
         "click btnDrukuj\n",
         "24;2;1;24;2;29;6#o", ""},
        {"month of a common year",
         "select rgrRaportyFiskWgDat #3\nset dtpMiesiac 2023-02\n"
         "click btnDrukuj\n",
         "23;2;1;23;2;28;7#o", ""},
        {"December", "select rgrRaportyFiskWgDat #1\nset dtpMiesiac 2023-12\nclick btnDrukuj\n",
         "23;12;1;23;12;31;6#o", ""},
        {"the month's dates, not the range's",
         "select rgrRaportyFiskWgDat #1\nset dtpMiesiac 2000-02\n"
         "click btnDrukuj\n",
         "0;2;1;0;2;29;6#o", ""},
        {"full by numbers",
         "select pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #0\n"
         "set medNrPocz 5\nset medNrKonc 5\nclick btnDrukuj\n",
         "16#o5/5/", ""},
        {"summary by numbers",
         "select pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #1\n"
         "set medNrPocz 12\nset medNrKonc 130\nclick btnDrukuj\n",
         "17#o12/130/", ""},
        {"reversed numbers",
         "select pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #0\n"
         "set medNrPocz 6\nset medNrKonc 5\nclick btnDrukuj\n",
         "", "Nieprawid\u0142owe parametry."},
        {"number 0",
         "select pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #0\n"
         "set medNrPocz 0\nset medNrKonc 5\nclick btnDrukuj\n",
         "", "Nieprawid\u0142owe parametry."},
        {"an empty number",
         "select pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #1\n"
         "set medNrPocz 3\nclick btnDrukuj\n",
         "", "Nieprawid\u0142owe parametry."},
    };
    // The driver starts once. Each case empties the UI log and the emulator's wire, so messages(),
    // refused() and wire() see only that case.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir() / "ui.log", std::ios::trunc).close();
        emu->clearWire();
        // The closing click on btnWyjscie ends every script, so the dialog returns even after a
        // refused range, and each case can check its closed line for result 2.
        script(std::string("form TfrmRaporty\n") + c.script + "click btnWyjscie\n");
        EXPECT_EQ(lib->_dfRaportyOkresoweDialog(), 0);
        // A refused range puts nothing at all on the wire, not even the prelude, so the dates and
        // numbers are checked before the printer is addressed.
        if (c.payload.empty()) {
            EXPECT_EQ(wire(), "");
        } else {
            expectReceived(kPrelude + checked(c.payload));
        }
        const auto said = messages();
        // The text after << is built only when the expectation fails, so said.front() is reached
        // only when the list is not empty; the same holds for refused() below.
        if (c.message.empty())
            EXPECT_TRUE(said.empty()) << said.front();
        else
            EXPECT_EQ(said, std::vector<std::string>{c.message});
        EXPECT_TRUE(refused().empty()) << refused().front();
        EXPECT_NE(formLine("closed").find("\"result\": 2"), std::string::npos);
    }
}

// The test reads today before opening. The range runs from the first of the current month to
// today, while the month picker opens on the previous month.
TEST_F(SodrinReportDialog, OpensOnTheCurrentMonthWithNothingChosen) {
    const platform::CivilDateTime today = platform::decodeDateTime(platform::now());
    script("form TfrmRaporty\n");
    lib->_dfRaportyOkresoweDialog();
    const std::string line = formLine("shown");
    // The month before the current one, in January the December before.
    const int month = today.month == 1 ? 12 : today.month - 1;
    // The year steps back with the month: in January 2025 the picker expected is December 2024.
    const int year = today.month == 1 ? today.year - 1 : today.year;
    // Only the "text" part of each picker's state is looked for, because the rest of these
    // controls' JSON is not fixed here.
    for (const auto& [control, state] : std::vector<std::pair<std::string, std::string>>{
             {"dtpDataPocz", "\"text\": \"" + ymd(today.year, today.month, 1) + "\""},
             {"dtpDataKonc", "\"text\": \"" + ymd(today.year, today.month, today.day) + "\""},
             {"dtpMiesiac", "\"text\": \"" + ymd(year, month, 1) + "\""},
         })
        EXPECT_NE(controlState(line, control).find(state), std::string::npos) << control;
    EXPECT_EQ(jsonField(line, "caption"), "Raporty");
    EXPECT_EQ(controlState(line, "pgcRaporty"),
              "{\"kind\": \"tabs\", \"items\": [\"&1. Raporty okresowe wed\u0142ug dat\", \"&2. "
              "Raporty okresowe wed\u0142ug numer\u00f3w\"], \"index\": 0, \"enabled\": true, "
              "\"visible\": true}");
    // An index of -1 in both radio groups means that nothing is chosen, yet the date-range panel
    // is visible and the month panel hidden, and the status bar is empty.
    EXPECT_EQ(controlState(line, "rgrRaportyFiskWgDat"),
              "{\"kind\": \"radio\", \"caption\": \"&Rodzaje raport\u00f3w wed\u0142ug dat\", "
              "\"items\": [\"&Pe\u0142ny z zakresu podanych dat (fiskalny)\", \"&Miesi\u0119czny "
              "pe\u0142ny (fiskalny)\", \"Pod&sumowanie sprzeda\u017cy z zakresu podanych dat "
              "(niefiskalny)\", \"Miesi\u0119c&zne podsumowanie sprzeda\u017cy (niefiskalny)\"], "
              "\"index\": -1, \"enabled\": true, \"visible\": true}");
    EXPECT_EQ(
        controlState(line, "rgrRaportyFiskWgNumerow"),
        "{\"kind\": \"radio\", \"caption\": \"&Rodzaje raport\u00f3w wed\u0142ug numer\u00f3w "
        "raport\u00f3w dobowych\", \"items\": [\"Raport &pe\u0142ny z zakresu podanych "
        "numer\u00f3w (fiskalny)\", \"Pod&sumowanie sprzeda\u017cy z zakr. podanych "
        "numer\u00f3w (niefiskalny)\"], \"index\": -1, \"enabled\": true, \"visible\": true}");
    EXPECT_NE(controlState(line, "pnlZakresDat").find("\"visible\": true"), std::string::npos);
    EXPECT_NE(controlState(line, "pnlMiesiac").find("\"visible\": false"), std::string::npos);
    EXPECT_EQ(controlState(line, "sbStatus"),
              "{\"kind\": \"status\", \"text\": \"\", \"enabled\": true, \"visible\": true}");
}

// The driver is never started, so nothing is printed and only the controls' states are checked.
// The status names the report that the choice maps to. The monthly flag decides which of the two
// date panels is visible.
TEST_F(SodrinReportDialog, EachChoiceNamesItsReportInTheStatusBarAndShowsItsDates) {
    struct Case {
        const char* select;
        const char* status;
        bool monthly;
    } cases[] = {
        {"select rgrRaportyFiskWgDat #0", "Raport fiskalny okresowy wg dat", false},
        {"select rgrRaportyFiskWgDat #1", "Raport fiskalny miesi\u0119czny", true},
        {"select rgrRaportyFiskWgDat #2", "Raport fiskalny okresowy wg numer\u00f3w", false},
        {"select rgrRaportyFiskWgDat #3", "Raport fiskalny skr\u00f3cony wg dat", true},
        {"select rgrRaportyFiskWgNumerow #0", "Raport fiskalny skr\u00f3cony wg numerow", false},
        {"select rgrRaportyFiskWgNumerow #1", "Raport fiskalny skr\u00f3cony miesi\u0119czny",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        std::ofstream(dir() / "ui.log", std::ios::trunc).close();
        // Choices in the numbers group switch to the second tab first, the way a person reaches
        // that group.
        const bool numbers = std::string(c.select).find("Numerow") != std::string::npos;
        script(std::string("form TfrmRaporty\n") + (numbers ? "select pgcRaporty #1\n" : "") +
               c.select + "\n");
        lib->_dfRaportyOkresoweDialog();
        // The closed line carries the state after the last scripted step, that is, after the
        // select has taken effect.
        const std::string line = formLine("closed");
        EXPECT_EQ(jsonField(controlState(line, "sbStatus"), "text"),
                  std::string("Wybrany raport: ") + c.status);
        EXPECT_NE(controlState(line, "pnlMiesiac")
                      .find(c.monthly ? "\"visible\": true" : "\"visible\": false"),
                  std::string::npos);
        EXPECT_NE(controlState(line, "pnlZakresDat")
                      .find(c.monthly ? "\"visible\": false" : "\"visible\": true"),
                  std::string::npos);
    }
}

// A process's first opening: the choice is by numbers, kind 0.
TEST_F(SodrinReportDialog, WithoutAChoiceTheFirstOpeningPrintsByNumbersKind0) {
    // The first click has no choice and empty numbers, so it only brings up the invalid-parameters
    // message. After the numbers are filled in, the second click sends "0#o5/7/". Its leading 0
    // differs from the 16 that an explicit choice #0 sends (as in "16#o5/5/").
    start();
    script(
        "form TfrmRaporty\nclick btnDrukuj\nselect pgcRaporty #1\nset medNrPocz 5\n"
        "set medNrKonc 7\nclick btnDrukuj\n");
    lib->_dfRaportyOkresoweDialog();
    EXPECT_EQ(messages(), std::vector<std::string>{"Nieprawid\u0142owe parametry."});
    expectReceived(kPrelude + checked("0#o5/7/"));
}

// The first opening picks the monthly full report and leaves. The second opening prints without
// choosing anything, so what goes out must come from the remembered choice.
TEST_F(SodrinReportDialog, TheChoiceOutlivesTheDialogAndIsShownAtTheNextOpening) {
    start();
    script(
        "form TfrmRaporty\nselect rgrRaportyFiskWgDat #1\nclick btnWyjscie\n"
        "form TfrmRaporty\nclick btnDrukuj\n");
    lib->_dfRaportyOkresoweDialog();
    const std::string first = formLine("shown", 0);
    lib->_dfRaportyOkresoweDialog();
    const std::string second = formLine("shown", 1);
    // The radio groups start with nothing chosen; the status bar and the month
    // picker show what "&Drukuj" prints.
    EXPECT_NE(controlState(second, "rgrRaportyFiskWgDat").find("\"index\": -1"), std::string::npos);
    EXPECT_EQ(jsonField(controlState(first, "sbStatus"), "text"), "");
    EXPECT_EQ(jsonField(controlState(second, "sbStatus"), "text"),
              "Wybrany raport: Raport fiskalny miesi\u0119czny");
    EXPECT_NE(controlState(second, "pnlMiesiac").find("\"visible\": true"), std::string::npos);
    const std::string month = jsonField(controlState(second, "dtpMiesiac"), "text");
    const int year = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(5, 2));
    // The month's last day is found by trying 31, 30 and 29 with isValidDate; for 2024-02, 31 and
    // 30 fail and 29 holds, so the range ends on the 29th.
    const int last = platform::isValidDate(year, m, 31)   ? 31
                     : platform::isValidDate(year, m, 30) ? 30
                     : platform::isValidDate(year, m, 29) ? 29
                                                          : 28;
    const std::string yy = std::to_string(year % 100) + ";" + std::to_string(m) + ";";
    // The month and year come from the picker as the second opening showed it. The kind 6 matches
    // choice #1 in the first test.
    expectReceived(kPrelude + checked(yy + "1;" + yy + std::to_string(last) + ";6#o"));
}

// Without start() there is no driver object. Printing brings up a message instead of sending
// anything. The third action line (select, click, key) is the Escape key, which closes the dialog
// with result 2.
TEST_F(SodrinReportDialog, WithoutADriverObjectPrintingSaysSo) {
    script("form TfrmRaporty\nselect rgrRaportyFiskWgDat #0\nclick btnDrukuj\nkey form Escape\n");
    EXPECT_EQ(lib->_dfRaportyOkresoweDialog(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Obiekt nie utworzony"});
    EXPECT_EQ(wire(), "");
    EXPECT_NE(formLine("action", 2).find("\"action\": \"key form Escape\""), std::string::npos);
    EXPECT_NE(formLine("closed").find("\"result\": 2"), std::string::npos);
}

TEST_F(SodrinReportDialog, APrinterOffLineIsSaidAndNoReportIsSent) {
    start();
    emu->fault("offline");
    script("form TfrmRaporty\nselect rgrRaportyFiskWgDat #0\nclick btnDrukuj\n");
    lib->_dfRaportyOkresoweDialog();
    const auto said = messages();
    ASSERT_EQ(said.size(), 1u);
    // rfind(…, 0) == 0 is a starts-with test: only the code at the head of the message is fixed.
    EXPECT_EQ(said[0].rfind("Kod b\u0142\u0119du: 101.", 0), 0u) << said[0];
    // Only the first byte of the prelude reaches the printer, so neither the error-mode frame nor
    // the report goes out.
    EXPECT_EQ(wire(), shown(kDle));
}

// The Kavrel driver reads its own ini section, which names port 7 and a one-second receive
// time-out, and the emulator plays the vivo model.
class KavrelReportDialog : public DialogTest {
  protected:
    KavrelReportDialog() {
        setup.library = "kavrel.so";
        setup.ini = "[OPTIMUS VIVO]\r\nNr portu=7\r\nTime out odbierania=1\r\n";
        setup.emulator.model = "vivo";
    }
};

TEST_F(KavrelReportDialog, ItsButtonsAndItemAreItsOwnAndItsReportsAreAwaited) {
    start();
    // A delay of 1500 ms comes after the second answer, later than the one-second receive time-out
    // set in the fixture's ini.
    emu->fault("after 2 delay 1500");  // the report's answer later than the time-out
    // This dialog names its buttons Button1 and Button2, so "click btnDrukuj" is refused while
    // Button1 prints and Button2 closes.
    script(
        "form TfrmRaporty\nselect rgrRaportyFiskWgDat #3\nset dtpMiesiac 2024-02\n"
        "click btnDrukuj\nclick Button1\nclick Button2\n");
    EXPECT_EQ(lib->_dfRaportyOkresoweDialog(), 0);
    EXPECT_EQ(refused(), std::vector<std::string>{"click btnDrukuj"});
    const std::string line = formLine("shown");
    EXPECT_EQ(controlState(line, "Button1"), buttonState("&Drukuj", true));
    EXPECT_EQ(controlState(line, "Button2"), buttonState("&Wyj\u015bcie", true));
    EXPECT_NE(controlState(line, "rgrRaportyFiskWgDat")
                  .find("\"Miesi\u0119&czne podsumowanie sprzeda\u017cy (niefiskalny)\"]"),
              std::string::npos);
    // The kEnq after the report frame is not in the Sodrin cases. No message is shown, even though
    // the answer came after the time-out.
    expectReceived(kPrelude + checked("24;2;1;24;2;29;7#o") + kEnq);
    // The wait window came and went before Button2 closed the dialog.
    const std::string log = uiLog();
    // The log positions are compared. The wait window must appear, then hide, and the hide must
    // come before Button2's action.
    const size_t waitShown = log.find(
        "\"wait\": \"show\", \"text\": \"Prosz\u0119 czeka\u0107.\\rTrwa "
        "wydruk raportu na drukarce fiskalnej\"");
    ASSERT_NE(waitShown, std::string::npos) << log;
    const size_t waitHidden = log.find("\"wait\": \"hide\"", waitShown);
    ASSERT_NE(waitHidden, std::string::npos);
    EXPECT_LT(waitHidden, log.find("\"action\": \"click Button2\""));
    EXPECT_TRUE(messages().empty());
}

TEST_F(KavrelReportDialog, ARefusedReportIsShownAfterTheWaitWindowWent) {
    start();
    emu->fault("refuse #o 1024");
    // The refusal comes back for the by-numbers summary "17#o1/4/". After the ENQ, the driver
    // sends "0#n" before the message that joins the code and its text.
    script(
        "form TfrmRaporty\nselect pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #1\n"
        "set medNrPocz 1\nset medNrKonc 4\nclick Button1\nkey form Escape\n");
    lib->_dfRaportyOkresoweDialog();
    expectReceived(kPrelude + checked("17#o1/4/") + kEnq + checked("0#n"));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Kod b\u0142\u0119du: 1024.  Nieprawid\u0142owy zakres raportu"});
    const std::string log = uiLog();
    // The refused report's message must come after the wait window has gone, so it is not hidden
    // behind it.
    EXPECT_LT(log.find("\"wait\": \"hide\""), log.find("Nieprawid\u0142owy zakres raportu"));
    EXPECT_NE(formLine("closed").find("\"result\": 2"), std::string::npos);
}

}  // namespace
}  // namespace formstest
