// The configuration dialog's other buttons against the emulator: applying a
// template, testing every driver, removing the active printer, the clock
// comparison, the tax rates, the error-mode note; and the identification that
// decides whether the dialog opens at all.
#include <unistd.h>

#include <memory>

#include "forms_fixture.h"
#include "manager/forms/configuration_dialog.h"
#include "manager/ledgix.h"
#include "manager/template_writer.h"
#include "platform/date_time.h"
#include "platform/regional_settings.h"
#include "platform/serial_port.h"

namespace forms_test {
namespace {

using ledgix_test::checkedFrame;
using ledgix_test::Emulator;
using ledgix_test::EmulatorOptions;

// The exact bytes that must open the wire when the driver opens the port: a 0x10 byte, the checked
// frame for "1#e", then 0x05.
const std::string kOpened = "\x10" + checkedFrame("1#e") + "\x05";

// Adds helpers on top of PrinterFormsTest, which supplies start(), the emulator and the work and
// drukfisk directories used below.
class DialogButtons : public PrinterFormsTest {
  protected:
    // The Posnet Thermal printer configured on COM2, as OK leaves it.
    std::string thermal(const std::string& timeouts = "2") const {
        // Both time-outs take the same value, so thermal("8") gives 8/8. The error mode is 1 here,
        // not the 2 used by thermalOn.
        return crlf({"[POSNET THERMAL]", "Nr portu=2", "Szybkosc transmisji=9600",
                     "Time out wysylania=" + timeouts, "Time out odbierania=" + timeouts,
                     "Tryb obslugi bledow=1", "Nazwa=POSNET THERMAL", "Producent=POSNET",
                     "Model=THERMAL", "Pelna sciezka=" + dir(), "Plik sterownika=sodrin.dll",
                     "[COM2]", "Nazwa=POSNET THERMAL", "[Aktywna drukarka]", "Producent=POSNET",
                     "Model=THERMAL", "Nazwa=POSNET THERMAL", "Plik sterownika=sodrin.dll",
                     "Pelna sciezka=" + dir()});
    }
    // Opens the dialog the way a person with an identified printer gets it:
    // the identification's question "change the settings?" answered Tak.
    uint8_t openIdentified(const std::string& script) {
        // Overwrites any earlier answers, so each call queues exactly this one answer for the
        // identification question.
        setenv("LEDGIX_UI_ANSWERS", "6", 1);
        useScript("form TfrmLedgixKonfig\n" + script);
        // Argument 0 means the dialog does not open by force; it opens only because of the queued
        // answer.
        return dfOpcjeDrukarek2(0);
    }
    // Returns the named control from the last "closed" snapshot. It returns an empty string if the
    // dialog never closed, so the later find checks fail instead of reading past an empty list.
    std::string closedControl(const std::string& name) const {
        const auto closed = formLines("closed");
        return closed.empty() ? "" : control(closed.back(), name);
    }
};

// The logged identification question, followed by " | " and the answer 6 that was given to it.
const std::string kIdentified =
    "confirmation: POSNET THERMAL: identyfikacja pozytywna.\\r\\nCzy chcesz zmieni\u0107 "
    "ustawienia drukarki? | 6";

TEST_F(DialogButtons, ApplyWritesTheTemplateAndLoadsTheDriver) {
    start("thermal");
    // The script picks the port, speed 19200 and send time-out 3, then picks the driver. It queues
    // answer 6 for the confirmation that btnTestuj2 raises, and leaves with Escape.
    useScript(
        "form TfrmLedgixKonfig\nselect cmbNrPortu COM2\nselect cmbSzybkoscTransmisji 19200\n"
        "set edTimeOutWysyl 3\nselect cmbWyborSterownika sodrin.dll (POSNET THERMAL v 1.01)\n"
        "answer 6\nclick btnTestuj2\nkey form Escape\n");
    EXPECT_EQ(dfOpcjeDrukarek2(0), 1);
    // The expected file is template 5 filled with the script's port, speed and send time-out plus
    // "8" and "1". Every occurrence of the template's stored Windows path is swapped for the test
    // directory.
    std::string expected = ledgix::templateWithValues(5, {"COM2", "19200", "3", "8", "1"});
    const std::string stored = "C:\\Pellino\\DRUKFISK\\";
    for (size_t at; (at = expected.find(stored)) != std::string::npos;)
        expected.replace(at, stored.size(), dir());
    EXPECT_EQ(readBytes(ini()), expected);
    // Exactly two messages appear: the confirmation answered 6, then the notice naming the active
    // driver.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "confirmation: Dotychczasowe ustawienia zostan\u0105 skasowane.\\rCzy "
                  "chcesz kontynuowa\u0107 sprawdzenie sterownika? | 6",
                  "information: Aktywna drukarka to:\\r\\nsodrin.dll | 1"}));
    // The wait window shows the port and the driver's combo text while checking, then hides.
    EXPECT_EQ(waitLines(), (std::vector<std::string>{
                               "show: Port: COM2   sterownik: sodrin.dll\u00A0   (POSNET THERMAL "
                               "v 1.01)\\r\\n    Trwa sprawdzanie ...",
                               "hide"}));
    // After a successful apply, the test button is off and the tax-rate button is on, the same
    // pattern offersClock expects.
    EXPECT_NE(closedControl("btnTestuj2").find("\"enabled\": false"), std::string::npos);
    EXPECT_NE(closedControl("btnZmianaStawekVAT").find("\"enabled\": true"), std::string::npos);
    // The driver loaded (port opened), its unique number read; loaded again
    // for the host after the dialog.
    const std::string wire = emulator->received();
    // rfind at position 0 returning 0 means the wire starts with the open sequence.
    EXPECT_EQ(wire.rfind(kOpened, 0), 0u);
    // The unique-number request frame must appear somewhere after the open sequence.
    EXPECT_NE(wire.find(checkedFrame("23#s")), std::string::npos);
}

TEST_F(DialogButtons, ApplyOnASilentPrinterSaysWhyAndLeavesNoWaitWindow) {
    start("thermal");
    emulator->fault("silent");
    useScript(
        "form TfrmLedgixKonfig\nselect cmbNrPortu COM2\nset edTimeOutOdbier 1\n"
        "set edTimeOutWysyl 1\nselect cmbWyborSterownika #5\nanswer 6\nclick btnTestuj2\n"
        "click btnAnuluj\n");
    // A silent printer cannot be applied, and Cancel makes the call return 0.
    EXPECT_EQ(dfOpcjeDrukarek2(0), 0);
    const auto shown = messages();
    // The confirmation comes first; the second message is the warning that carries the error code.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("warning: Kod b\u0142\u0119du: ", 0), 0u) << shown[1];
    // The wait window is hidden even though the check failed.
    EXPECT_EQ(waitLines().back(), "hide");
    // A silent stop: the button stays as the handler left it.
    EXPECT_NE(closedControl("btnTestuj2").find("\"enabled\": false"), std::string::npos);
    // The main panel is enabled again after the failed check.
    EXPECT_NE(closedControl("pnlGlowny").find("\"enabled\": true"), std::string::npos);
}

// One search over all drivers. The tried list also drives the count of loader messages below.
struct AllDriversCase {
    const char* name;
    const char* model;
    std::vector<const char*> drivers;  // linked into the directory
    uint8_t identified;
    std::vector<std::string> tried;  // the wait window's driver files, in order
    std::string lastMessage;
};

class TestAllDrivers : public DialogButtons,
                       public ::testing::WithParamInterface<AllDriversCase> {};

TEST_P(TestAllDrivers, TriesEachDriverInOrderUntilOneAnswers) {
    const AllDriversCase& c = GetParam();
    // start() is not used here, so the emulator is built directly with the row's model and only
    // the row's drivers are linked.
    emulator = std::make_unique<Emulator>(EmulatorOptions{.model = c.model});
    emulator->exportAsPort(2);
    for (const char* driver : c.drivers) linkDriver(driver);
    // A stale section sits in the file before the search.
    writeBytes(ini(), "[Stara]\r\nNazwa=stara\r\n");
    useScript("form TfrmLedgixKonfig\nanswer 6\nclick btnTestWszystkie\nkey form Escape\n");
    // Argument 1 forces the dialog; the search's result decides the return value.
    EXPECT_EQ(dfOpcjeDrukarek2(1), c.identified);
    // The wait window opens with empty text, shows one line per tried driver, then hides. These
    // lines use a single \r, where the Apply wait window uses \r\n.
    std::vector<std::string> wait = {"show: "};
    for (const auto& file : c.tried)
        wait.push_back("text: Port: COM2   sterownik: " + file + "\\r    Trwa sprawdzanie ...");
    wait.push_back("hide");
    EXPECT_EQ(waitLines(), wait);
    const auto shown = messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(),
              "confirmation: Podczas dynamicznego sprawdzania sterownik\u00F3w do drukarek\\r"
              "ustawiane s\u0105 domy\u015Blne parametry transmisji.\\rCzy chcesz kontynuowa\u0107 "
              "sprawdzanie sterownik\u00F3w? | 6");
    EXPECT_EQ(shown.back(), c.lastMessage);
    // A missing driver file is reported by the loader, one plain message each.
    size_t plain = 0, missing = 0;
    for (const auto& m : shown) plain += m.rfind("plain: ", 0) == 0;
    for (const auto& file : c.tried)
        missing += !std::filesystem::exists(drukfisk / (file.substr(0, file.size() - 4) + ".so"));
    EXPECT_EQ(plain, missing);
    // The search button is enabled again whatever the outcome.
    EXPECT_NE(closedControl("btnTestWszystkie").find("\"enabled\": true"), std::string::npos);
}

// The final message when no driver answered, followed by its answer 1.
const std::string kNoneConnected =
    "information: \u017Baden ze sterownik\u00F3w nie zosta\u0142 "
    "pod\u0142\u0105czony.\\rPrzyczyn\u0105 "
    "mo\u017Ce by\u0107 nieprawid\u0142owe pod\u0142\u0105czenie drukarki,\\rdrukarka jest w "
    "trybie "
    "OFFLINE lub brak jest\\rsterownika do aktualnie sprawdzanej drukarki.\\rProsz\u0119 "
    "sprawdzi\u0107 drukark\u0119 i jej pod\u0142\u0105czenie. | 1";
// The order in which the search tries drivers. The rows take prefixes of this list: with a vivo
// emulator the search stops at the fifth entry, kavrel.dll; with thermal it goes on to the sixth,
// sodrin.dll; with nothing linked it tries all seven.
const std::vector<std::string> kAllSeven = {"pemlo.dll",  "tirvan.dll", "glasket.dll", "hovrin.dll",
                                            "kavrel.dll", "sodrin.dll", "quindle.dll"};

INSTANTIATE_TEST_SUITE_P(
    , TestAllDrivers,
    ::testing::Values(AllDriversCase{"ThermalFoundAfterVivoFailed",
                                     "thermal",
                                     {"sodrin.so", "kavrel.so"},
                                     1,
                                     {kAllSeven.begin(), kAllSeven.begin() + 6},
                                     "information: Aktywna drukarka to:\\rPOSNET THERMAL | 1"},
                      AllDriversCase{"VivoFoundFirst",
                                     "vivo",
                                     {"sodrin.so", "kavrel.so"},
                                     1,
                                     {kAllSeven.begin(), kAllSeven.begin() + 5},
                                     "information: Aktywna drukarka to:\\rOPTIMUS VIVO | 1"},
                      AllDriversCase{"NoDriverAtAll", "thermal", {}, 0, kAllSeven, kNoneConnected}),
    [](const auto& info) { return std::string(info.param.name); });

// The stale [Stara] section is gone afterwards. The found printer is written with 8/8 time-outs,
// after the empty [OPTIMUS VIVO] header.
TEST_F(DialogButtons, TestAllLeavesOnlyThePrinterFound) {
    start("thermal");
    writeBytes(ini(), "[Stara]\r\nNazwa=stara\r\n");
    useScript("form TfrmLedgixKonfig\nanswer 6\nclick btnTestWszystkie\nkey form Escape\n");
    EXPECT_EQ(dfOpcjeDrukarek2(1), 1);
    // The VIVO driver tried first leaves its empty section behind.
    EXPECT_EQ(readBytes(ini()), "[OPTIMUS VIVO]\r\n" + thermal("8"));
}

// The first removal question is answered 7 and keeps the printer; the second is answered 6 and
// deletes the whole file. Cancel then makes the call return 0.
TEST_F(DialogButtons, RemovingTheActivePrinterDeletesTheFile) {
    start("thermal");
    writeBytes(ini(), thermal());
    EXPECT_EQ(openIdentified("answer 7\nclick btnUsunUstawionaDrukarke\nanswer 6\n"
                             "click btnUsunUstawionaDrukarke\nclick btnAnuluj\n"),
              0);
    EXPECT_FALSE(std::filesystem::exists(ini()));
    const std::string question =
        "confirmation: Czy na pewno chcesz usun\u0105\u0107 aktywn\u0105 drukark\u0119?";
    EXPECT_EQ(messages(),
              (std::vector<std::string>{kIdentified, question + " | 7", question + " | 6"}));
    // One snapshot per click: the refused removal, the accepted one, and Cancel.
    const auto actions = formLines("action");
    ASSERT_EQ(actions.size(), 3u);
    // After the refusal the printer is still configured.
    EXPECT_EQ(field(control(actions[0], "lbTakNie"), "caption"), "TAK");
    // After removal, COM2 stays selected with no printer, testing is offered again and the clock
    // button is off.
    EXPECT_EQ(field(control(actions[1], "lbTakNie"), "caption"), "NIE");
    EXPECT_EQ(field(control(actions[1], "lbCOMDrukarka"), "caption"), "BRAK");
    EXPECT_EQ(field(control(actions[1], "lbCOMNazwa"), "caption"), "COM2");
    EXPECT_NE(control(actions[1], "btnTestuj2").find("\"enabled\": true"), std::string::npos);
    EXPECT_NE(control(actions[1], "btnDataIGodzina").find("\"enabled\": false"), std::string::npos);
}

// The clock comparison: the printer's clock set against the computer's.
struct ClockCase {
    const char* name;
    // Minutes added to the printer's clock relative to the computer's.
    int offsetMinutes;
    const char* fault;  // emulator fault, or ""
    const char* kind;   // "equal", "differ", "day", "none"
};

class ClockComparison : public DialogButtons, public ::testing::WithParamInterface<ClockCase> {};

// Zero-pads to two digits, so 7 becomes "07".
std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

TEST_P(ClockComparison, SaysHowThePrinterClockStands) {
    const ClockCase& c = GetParam();
    start("thermal");
    writeBytes(ini(), thermal());
    // Not across a change of minute between setting the printer's clock and
    // reading the computer's.
    while (platform::decodeDateTime(platform::now()).second >= 50) usleep(200 * 1000);
    // platform::now() counts in days, so offsetMinutes / 1440.0 converts minutes to days. One
    // minute adds 1/1440; OneDayOff's 24*60 adds exactly 1.0.
    const double now = platform::now();
    const auto printer = platform::decodeDateTime(now + c.offsetMinutes / 1440.0);
    const auto computer = platform::decodeDateTime(now);
    // Sets the emulator's clock in the form YYYY-MM-DD HH:MM:SS.
    emulator->command("clock set " + std::to_string(printer.year) + "-" + two(printer.month) + "-" +
                      two(printer.day) + " " + two(printer.hour) + ":" + two(printer.minute) + ":" +
                      two(printer.second));
    if (*c.fault) emulator->fault(c.fault);
    // The clock button sits on an identified printer, so the call returns 1 in every row,
    // including the refused one.
    EXPECT_EQ(openIdentified("click btnDataIGodzina\nkey form Escape\n"), 1);
    // Stamps stop at minutes, so the "equal" row depends on the wait above keeping both readings
    // within one minute.
    auto stamp = [](const platform::CivilDateTime& t) {
        return std::to_string(t.year) + "." + two(t.month) + "." + two(t.day) + "   " +
               two(t.hour) + ":" + two(t.minute);
    };
    std::string expected;
    if (std::string(c.kind) == "equal")
        expected =
            "information: Czas ustawiony na drukarce nie r\u00F3\u017Cni si\u0119 od czasu "
            "\\rustawionego na komputerze\\r" +
            stamp(computer) + " | 1";
    else if (std::string(c.kind) == "differ")
        expected = "information: Czas na komputerze: " + stamp(computer) +
                   "\\rCzas na drukarce:   " + stamp(printer) + " | 1";
    else if (std::string(c.kind) == "day")
        expected =
            "information: R\u00F3\u017Cnica czasu wynosi wi\u0119cej ni\u017C jeden "
            "dzie\u0144.\\rProsz\u0119 poprawi\u0107 ustawienia czasu. | 1";
    else
        expected =
            "warning: Nie mo\u017Cna pobra\u0107 daty i czasu drukarki, poniewa\u017C\\rnie "
            "ma po\u0142\u0105czenia z drukark\u0105. Prosz\u0119 sprawdzi\u0107\\rpod\u0142"
            "\u0105czenie drukarki. | 1";
    EXPECT_EQ(messages(), (std::vector<std::string>{kIdentified, expected}));
    // The clock request "#c" is sent in every row; in ClockRefused the emulator refuses it.
    EXPECT_NE(emulator->received().find(checkedFrame("#c")), std::string::npos);
    EXPECT_NE(closedControl("pnlGlowny").find("\"enabled\": true"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, ClockComparison,
                         ::testing::Values(ClockCase{"Equal", 0, "", "equal"},
                                           ClockCase{"OneMinuteOff", 1, "", "differ"},
                                           ClockCase{"OneDayOff", 24 * 60, "", "day"},
                                           ClockCase{"ClockRefused", 0, "refuse #c 1", "none"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogButtons, TaxRatesOfAThermalPrinterInTheRegionalFormat) {
    start("thermal");
    writeBytes(ini(), thermal());
    // The first four rates print as percentages. The last three print as text: E and F as
    // undefined, and G as ZW.
    emulator->command("rates set 23 8 5 0 100 101 101");
    for (const char* locale : {"C", "pl_PL.UTF-8"}) {
        setenv("LC_ALL", locale, 1);
        platform::reloadRegionalSettings();
        // The separator comes from the reloaded regional settings, so the same check covers both
        // locales.
        const char sep = platform::regionalSettings().decimalSeparator;
        // Empties ui.log before each round, so the message list compared below holds only that
        // round's entries.
        writeBytes(work / "ui.log", "");
        EXPECT_EQ(openIdentified("click btnZmianaStawekVAT\nkey form Escape\n"), 1);
        auto rate = [&](const char* whole) { return std::string(whole) + sep + "00"; };
        EXPECT_EQ(messages(),
                  (std::vector<std::string>{
                      kIdentified, "information: Stawki podatkowe: \\rA: " + rate("23") + "\\rB: " +
                                       rate("8") + "\\rC: " + rate("5") + "\\rD: " + rate("0") +
                                       "\\rE: niezdefiniowana\\rF: niezdefiniowana\\rG: "
                                       "ZW | 1"}))
            << locale;
    }
    // Restores the locale and regional settings so later tests see the defaults again.
    unsetenv("LC_ALL");
    platform::reloadRegionalSettings();
}

TEST_F(DialogButtons, TaxRatesOfAnOmegaPrinterInWholeHundredths) {
    linkDriver("glasket.so");
    setenv("SIBLING_NAME", "ELZAB OMEGA", 1);
    setenv("SIBLING_NUMBER_RC", "0", 1);
    writeBytes(
        ini(),
        crlf({"[ELZAB OMEGA]", "Nr portu=2", "Szybkosc transmisji=9600", "Nazwa=ELZAB OMEGA",
              "Producent=ELZAB", "Model=OMEGA", "Pelna sciezka=" + dir(),
              "Plik sterownika=glasket.dll", "[Aktywna drukarka]", "Producent=ELZAB", "Model=OMEGA",
              "Nazwa=ELZAB OMEGA", "Plik sterownika=glasket.dll", "Pelna sciezka=" + dir()}));
    EXPECT_EQ(openIdentified("click btnZmianaStawekVAT\nkey form Escape\n"), 1);
    // No serial port here: the dialog says so first.
    const auto shown = messages();
    // The identification question, the no-serial-port notice, then the rates. The rates use "."
    // here, unlike the thermal test's regional separator.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2],
              "information: Stawki podatkowe: \\rA: 22.00\\rB: 7.00\\rC: 0.00\\rD: 3.00\\rE: "
              "niezdefiniowana\\rF: ZW | 1");
    // A failing rates call replaces the rates with the message that they could not be read.
    setenv("SIBLING_RATES_RC", "3", 1);
    // Clears ui.log so the second opening's three messages are counted alone.
    writeBytes(work / "ui.log", "");
    EXPECT_EQ(openIdentified("click btnZmianaStawekVAT\nkey form Escape\n"), 1);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[2],
              "information: Nie mo\u017Cna pobra\u0107 informacji o stawkach podatkowych  z "
              "drukarki! | 1");
}

TEST(RatesText, ShowsPercentOrUndefined) {
    // Rates are in hundredths of a percent, so 2200 prints as 22.00, and each entry takes its
    // letter from the string and ends with \r.
    EXPECT_EQ(ledgix::forms::ratesText({2200, 700, 0, 300, -1}, "ABCDE"),
              "A: 22.00\rB: 7.00\rC: 0.00\rD: 3.00\rE: niezdefiniowana\r");
    // Only the whole values shown, 0 through 9900, print as percentages. 9901, 10000, -0.5 and the
    // -1 above print as undefined.
    EXPECT_EQ(ledgix::forms::ratesText({9900, 9901, -0.5, 10000}, "ABCD"),
              "A: 99.00\rB: niezdefiniowana\rC: niezdefiniowana\rD: niezdefiniowana\r");
}

TEST(PortProblemText, SaysWhatStandsInTheWay) {
    using Access = platform::SerialPortProbe::Access;
    // The probe holds an access kind, a device path, a group and an error text; the port name COM2
    // is passed separately.
    struct Case {
        platform::SerialPortProbe probe;
        std::string text;
    } cases[] = {
        {{Access::InUse, "/dev/ttyS1", "", ""},
         "Port COM2 jest aktualnie wykorzystywany przez inny program.\r\n"},
        {{Access::NoPermission, "/dev/ttyS1", "dialout", ""},
         cp("Brak uprawnień do portu COM2 (/dev/ttyS1).\r\nDodaj użytkownika do grupy dialout "
            "(adduser LOGIN dialout) i zaloguj się ponownie.")},
        {{Access::NoPermission, "/dev/ttyS1", "", ""},
         cp("Brak uprawnień do portu COM2 (/dev/ttyS1).\r\nPoproś administratora o prawo "
            "odczytu i zapisu tego urządzenia.")},
        {{Access::Missing, "/dev/ttyS1", "", ""}, ""},
        {{Access::Failed, "/dev/ttyS1", "", "I/O error"}, ""},
    };
    // The streamed access number identifies which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ledgix::forms::portProblemText("COM2", c.probe), c.text)
            << static_cast<int>(c.probe.access);
}

// A second holder keeps COM2 open, so the dialog reports the port as in use and offers an empty
// port list.
TEST_F(DialogButtons, APortAnotherProgramHoldsIsLeftOut) {
    start("vivo");
    platform::SerialPort holder;
    holder.setPortName("COM2");
    holder.open();
    useScript("form TfrmLedgixKonfig\nclick btnInfo\nkey form Escape\n");
    EXPECT_EQ(dfOpcjeDrukarek2(1), 0);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    // The in-use text from portProblemText is shown as an error, with the answer 1.
    EXPECT_EQ(shown[0],
              "error: Port COM2 jest aktualnie wykorzystywany przez inny program.\\r\\n | 1");
    // btnInfo's note on error modes must start with this text and recommend mode 1 further on.
    EXPECT_EQ(shown[1].rfind("information: UWAGA!\\rParametr ten nie dotyczy drukarek ELZAB "
                             "OMEGA.\\r\\rTryby obs\u0142ugi b\u0142\u0119d\u00F3w: \\r0: ",
                             0),
              0u)
        << shown[1];
    EXPECT_NE(shown[1].find("\\r\\rPo\u017C\u0105dane jest ustawienie trybu nr: 1. | 1"),
              std::string::npos);
    const auto shownForm = formLines("shown");
    ASSERT_EQ(shownForm.size(), 1u);
    EXPECT_NE(control(shownForm[0], "cmbNrPortu").find("\"items\": []"), std::string::npos);
}

}  // namespace
}  // namespace forms_test
