// The settings dialog (TfrmThermal_Opcje) of both drivers, played by scripts
// against the emulator: what the tabs show, ledgix.ini and "hovrin.ini" byte
// for byte, the frames of the rates, the error mode and the cashier.
#include "driver/forms/settings_dialog.h"

#include <filesystem>

#include "driver/printer.h"
#include "driver/ui_notifier.h"
#include "drivers/sodrin/thermal_profile.h"
#include "tests/driver/scripted_printer.h"
#include "tests/driver_forms/dialog_fixture.h"

namespace formstest {
namespace {

using namespace std::chrono_literals;

// The file is written with CRLF line ends and has an unrelated [INNA] section, so the saves can be
// checked to rewrite only the dialog's keys and keep every other byte.
const std::string kSodrinIni =
    "[Aktywna drukarka]\r\nNazwa=POSNET THERMAL\r\n"
    "[POSNET THERMAL]\r\nNr portu=2\r\nSzybkosc transmisji=19200\r\nTime out wysylania=3\r\n"
    "Time out odbierania=2\r\nTryb obslugi bledow=0\r\nProducent=Posnet\r\nModel=THERMAL 2\r\n"
    "Nazwa=Kasa 1\r\nto_file=0\r\nWlasny=tak\r\n[INNA]\r\nKlucz=1\r\n";

// This message comes before each send of the rates, and it comes even when the printer then
// refuses them.
const std::string kPleaseConfirm =
    "Zapisanie nowych stawek VAT nale\u017cy potwierdzi\u0107 z klawiatury drukarki.";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced. The text must contain the string to replace, since an
    // npos position makes std::string::replace throw.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The configuration with another "Nr portu" (one digit).
std::string withPort(std::string ini, const std::string& port) {
    const std::string key = "Nr portu=";
    // Exactly one character after the first "Nr portu=" is overwritten, so "2" becomes "7" and the
    // rest of the line stays as it was.
    ini.replace(ini.find(key) + key.size(), 1, port);
    return ini;
}

class SodrinSettingsDialog : public DialogTest {
  protected:
    // Every test of this fixture and of its Kavrel subclass starts from the ini set here, unless a
    // case writes its own file.
    SodrinSettingsDialog() { setup.ini = kSodrinIni; }

    // Opens the dialog on a started driver with the script's lines.
    void play(const std::string& lines) {
        // The form line is put in front of the steps. The _dfOpcje call plays the whole script and
        // returns once the dialog has closed.
        script("form TfrmThermal_Opcje\n" + lines);
        lib->_dfOpcje();
    }
    std::string ini() const { return readFile(dir() / "ledgix.ini"); }
    // A missing file reads as an empty string, which the rate cases use to mean that the file was
    // not written.
    std::string taxRates() const { return readFile(dir() / "hovrin.ini"); }
};

// The emulator's cash, receipt counter and reset counter are preset before opening, so the values
// shown must come from the printer. With editing off, every rate box and tick is disabled: E and F
// show 101.00 unticked, and G is the edit box with "zw".
TEST_F(SodrinSettingsDialog, ShowsTheSettingsTheRatesAndTheCountersWithEditingOff) {
    start();
    emu->command("cash set 125.50");
    emu->command("counters set receipt 17");
    emu->command("counters set ram-resets 2");
    play("");
    const std::string line = formLine("shown");
    EXPECT_EQ(jsonField(line, "caption"), "Ustawienia drukarki Posnet Thermal");
    for (const auto& [control, state] : std::vector<std::pair<std::string, std::string>>{
             {"pgcUstawienia",
              "{\"kind\": \"tabs\", \"items\": [\"Ustawienia transmisji\", \"Stawki VAT i inne "
              "informacje\", \"Ustawienia drukarki\"], \"index\": 0, \"enabled\": true, "
              "\"visible\": true}"},
             {"cbNumerPortu",
              "{\"kind\": \"list\", \"text\": \"COM2\", \"items\": [\"COM1\", \"COM2\"], "
              "\"index\": 1, \"enabled\": true, \"visible\": true}"},
             {"cbSzybkoscTrans",
              "{\"kind\": \"list\", \"text\": \"19200\", \"items\": [\"9600\", \"19200\"], "
              "\"index\": 1, \"enabled\": true, \"visible\": true}"},
             {"medTimeOWysyl", box("3")},
             {"medTimeOOdb", box("2")},
             // Rates in hundredths: active from 0.00 to 99.99; 101 is unused.
             {"medStawkaA", box("23.00", false)},
             {"cbA", tick(true, false)},
             {"medStawkaB", box("8.00", false)},
             {"medStawkaC", box("5.00", false)},
             {"medStawkaD", box("0.00", false)},
             {"cbD", tick(true, false)},
             {"medStawkaE", box("101.00", false)},
             {"cbE", tick(false, false)},
             {"medStawkaF", box("101.00", false)},
             {"medStawkaG",
              "{\"kind\": \"edit\", \"text\": \"zw\", \"enabled\": false, \"visible\": true}"},
             {"cbG", tick(true, false)},
             {"btnEdytuj", buttonState("&Edytuj", true)},
             {"btnAnuluj", buttonState("A&nuluj", false)},
             {"btnZapiszStawkiDoDrukarki", buttonState("Zapi&sz", false)},
             {"edGotowka", editBox("125.50")},
             {"edZerowania", editBox("2")},
             {"edLicznikParagonow", editBox("17")},
             {"edTOT1", editBox("0.00")},
             {"edTOT7", editBox("0.00")},
             {"cbTrybFiskalny", tick(true, true, "Tryb fiskalny")},
             {"lbOstatniaTrans",
              "{\"kind\": \"label\", \"caption\": \"Ostatnia transakcja OK\", \"enabled\": true, "
              "\"visible\": true}"},
             {"btnOdczytajWersje", buttonState("Odczytaj wersj\u0119 drukarki", true)},
         })
        EXPECT_EQ(controlState(line, control), state) << control;
    // The opening sends only the "23#s" query, and the whole tab of rates, counters and the last
    // transaction is filled from that single exchange.
    EXPECT_EQ(wire(), shown(checked("23#s")));
    EXPECT_TRUE(messages().empty());
}

// After a save, the four transmission keys change, the section's Nazwa becomes the section name
// ("Kasa 1" becomes "POSNET THERMAL"), and everything else, [INNA] included, stays byte for byte.
TEST_F(SodrinSettingsDialog, ZapiszWritesTheTransmissionSettingsAndKeepsTheRestOfTheFile) {
    const std::string saved =
        "[Aktywna drukarka]\r\nNazwa=POSNET THERMAL\r\n"
        "[POSNET THERMAL]\r\nNr portu=1\r\nSzybkosc transmisji=9600\r\nTime out wysylania=7\r\n"
        "Time out odbierania=12\r\nTryb obslugi bledow=0\r\nProducent=Posnet\r\n"
        "Model=THERMAL 2\r\nNazwa=POSNET THERMAL\r\nto_file=0\r\nWlasny=tak\r\n[INNA]\r\n"
        "Klucz=1\r\n";
    // The port list holds only COM1 and COM2 and the speed list only 9600 and 19200. A value that
    // is in neither list is written back as it was, rather than taken as the first item. A
    // time-out of 0 or an empty one refuses the save and leaves the file unchanged. The \\r\\n in
    // those messages is the line break as the JSON log escapes it.
    struct Case {
        const char* what;
        std::string before;
        std::string lines;
        std::string after;
        std::string message;
    } cases[] = {
        {"every control changed", kSodrinIni,
         "select cbNumerPortu COM1\nselect cbSzybkoscTrans 9600\nset medTimeOWysyl 7\n"
         "set medTimeOOdb 12\nclick btnZapisz\n",
         saved, ""},
        {"a port the list lacks is kept", withPort(kSodrinIni, "7"),
         "select cbSzybkoscTrans 9600\nset medTimeOWysyl 7\nset medTimeOOdb 12\nclick btnZapisz\n",
         withPort(saved, "7"), ""},
        {"a speed the list lacks is kept, not taken for 9600",
         replaced(kSodrinIni, "=19200", "=14400"),
         "select cbNumerPortu COM1\nset medTimeOWysyl 7\nset medTimeOOdb 12\nclick btnZapisz\n",
         replaced(saved, "=9600", "=14400"), ""},
        {"a send time-out of 0", kSodrinIni, "set medTimeOWysyl 0\nclick btnZapisz\n", kSodrinIni,
         "Warto\u015b\u0107 czasu oczekiwania na wys\u0142anie musi by\u0107 wi\u0119ksza od "
         "zera!\\r\\nProsz\u0119 zmieni\u0107 jego warto\u015b\u0107."},
        {"an empty receive time-out", kSodrinIni, "set medTimeOOdb \nclick btnZapisz\n", kSodrinIni,
         "Warto\u015b\u0107 czasu oczekiwania na odbi\u00f3r musi by\u0107 wi\u0119ksza od "
         "zera!\\r\\nProsz\u0119 zmieni\u0107 jego warto\u015b\u0107."},
    };
    // Each case writes its own ini, closes the port and starts again, so the driver reads that
    // case's file before the dialog opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir() / "ledgix.ini", std::ios::binary | std::ios::trunc) << c.before;
        std::ofstream(dir() / "ui.log", std::ios::trunc).close();
        lib->_dfZamknijPort();
        start();
        play(c.lines);
        EXPECT_EQ(ini(), c.after);
        const auto said = messages();
        if (c.message.empty())
            EXPECT_TRUE(said.empty()) << said.front();
        else
            EXPECT_EQ(said, std::vector<std::string>{c.message});
        EXPECT_TRUE(refused().empty()) << refused().front();
    }
}

// The emulator's rates are reset for every case, and hovrin.ini is removed, before editing is
// turned on from the second tab. In the frame, active rates go as hundredths (the comma in "22,5"
// gives 22.50), while inactive or negative ones go as 101. The file instead keeps an inactive
// rate's box value (B stays 800) and leaves a negative one empty (key 3). Key 5 is "-1", and E and
// F fill keys 6 and 7.
TEST_F(SodrinSettingsDialog, SentRatesGoToThePrinterAndToTheTaxRateFile) {
    struct Case {
        const char* what;
        std::string lines;
        std::string payload;  // empty: nothing sent
        std::string file;     // "hovrin.ini"; empty: not written
        std::vector<std::string> messages;
    } cases[] = {
        {"a rate made active",
         "check cbE 1\nset medStawkaE 12\nset medStawkaA 22,5\nclick btnZapiszStawkiDoDrukarki\n",
         "7$p22.50/8.00/5.00/0.00/12.00/101/100/",
         "[POSNET THERMAL]\r\n1=2250\r\n2=800\r\n3=500\r\n4=0\r\n5=-1\r\n6=1200\r\n7=10100\r\n",
         {kPleaseConfirm}},
        {"a rate made inactive keeps its box's value in the file",
         "check cbB 0\nclick btnZapiszStawkiDoDrukarki\n",
         "7$p23.00/101/5.00/0.00/101/101/100/",
         "[POSNET THERMAL]\r\n1=2300\r\n2=800\r\n3=500\r\n4=0\r\n5=-1\r\n6=10100\r\n7=10100\r\n",
         {kPleaseConfirm}},
        {"a negative rate",
         "set medStawkaC -3\nclick btnZapiszStawkiDoDrukarki\n",
         "7$p23.00/8.00/101/0.00/101/101/100/",
         "[POSNET THERMAL]\r\n1=2300\r\n2=800\r\n3=\r\n4=0\r\n5=-1\r\n6=10100\r\n7=10100\r\n",
         {kPleaseConfirm}},
        {"an active rate left empty",
         "set medStawkaA \nclick btnZapiszStawkiDoDrukarki\n",
         "",
         "",
         {"Nieprawid\u0142owe dane."}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emu->command("rates set 23 8 5 0 101 101 100");
        std::filesystem::remove(dir() / "hovrin.ini");
        std::ofstream(dir() / "ui.log", std::ios::trunc).close();
        emu->clearWire();
        play("select pgcUstawienia #1\nclick btnEdytuj\n" + c.lines);
        const std::string info = checked("23#s");
        // When validation stops the send, the wire holds only the opening query. A sent frame is
        // followed by kEnq.
        if (c.payload.empty())
            EXPECT_EQ(wire(), shown(info));
        else
            expectReceived(info + checked(c.payload) + kEnq);
        EXPECT_EQ(taxRates(), c.file);
        EXPECT_EQ(messages(), c.messages);
        // Editing ends off once the rates went; it stays on while they did not.
        const std::string closed = formLine("closed");
        // A send that went out ends editing: Edytuj is enabled again and Zapisz disabled. A
        // refused entry leaves the reverse, so the person can correct it.
        EXPECT_EQ(controlState(closed, "btnEdytuj"), buttonState("&Edytuj", !c.payload.empty()));
        EXPECT_EQ(controlState(closed, "btnZapiszStawkiDoDrukarki"),
                  buttonState("Zapi&sz", c.payload.empty()));
    }
}

// The printer refuses the rates with code 8. The confirmation message still comes first, then the
// error. No hovrin.ini is written, and editing ends all the same.
TEST_F(SodrinSettingsDialog, ARefusedSendShowsItsTextAndWritesNoFile) {
    start();
    emu->fault("refuse $p 8");
    play(
        "select pgcUstawienia #1\nclick btnEdytuj\nset medStawkaA 21\n"
        "click btnZapiszStawkiDoDrukarki\n");
    expectReceived(checked("23#s") + checked("7$p21.00/8.00/5.00/0.00/101/101/100/") + kEnq +
                   checked("0#n"));
    const auto said = messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], kPleaseConfirm);
    EXPECT_EQ(said[1].rfind("Kod b\u0142\u0119du: 8.", 0), 0u) << said[1];
    EXPECT_FALSE(std::filesystem::exists(dir() / "hovrin.ini"));
    EXPECT_EQ(controlState(formLine("closed"), "btnEdytuj"), buttonState("&Edytuj", true));
}

TEST_F(SodrinSettingsDialog, AFileThatCannotBeWrittenIsAnErrorAfterThePrinterTookTheRates) {
    start();
    // A directory in the file's place makes writing fail after the printer has taken the rates.
    // The error is looked for in the raw log under the sodrin module, and the buttons end as after
    // a good send.
    std::filesystem::create_directory(dir() / "hovrin.ini");
    play("select pgcUstawienia #1\nclick btnEdytuj\nclick btnZapiszStawkiDoDrukarki\n");
    expectReceived(checked("23#s") + checked("7$p23.00/8.00/5.00/0.00/101/101/100/") + kEnq);
    const std::string log = uiLog();
    EXPECT_NE(
        log.find("{\"module\": \"sodrin\", \"kind\": \"error\", \"caption\": \"B\u0142\u0105d\", "
                 "\"text\": \"Blad podczas zapisu do pliku konfiguracyjnego\""),
        std::string::npos)
        << log;
    const std::string closed = formLine("closed");
    EXPECT_EQ(controlState(closed, "btnEdytuj"), buttonState("&Edytuj", true));
    EXPECT_EQ(controlState(closed, "btnZapiszStawkiDoDrukarki"), buttonState("Zapi&sz", false));
}

TEST_F(SodrinSettingsDialog, EditingFollowsTheBoxesAndAnulujReadsTheRatesAgain) {
    start();
    play(
        "select pgcUstawienia #1\nclick btnEdytuj\ncheck cbE 1\ncheck cbA 0\n"
        "set medStawkaE 7\nclick btnAnuluj\nclick btnAnuluj\n");
    const auto lines = formLines();
    // The nine form lines are shown, the seven steps (the second Anuluj logged as refused) and
    // closed. Index 2 is Edytuj, 3 and 4 are the ticks on cbE and cbA, and 6 is the first Anuluj.
    ASSERT_EQ(lines.size(), 9u);
    // After Edytuj: the boxes of active rates and the check boxes A to F.
    EXPECT_EQ(controlState(lines[2], "medStawkaA"), box("23.00", true));
    EXPECT_EQ(controlState(lines[2], "medStawkaE"), box("101.00", false));
    EXPECT_EQ(controlState(lines[2], "cbE"), tick(false, true));
    EXPECT_EQ(controlState(lines[2], "cbG"), tick(true, false));
    EXPECT_EQ(controlState(lines[2], "btnEdytuj"), buttonState("&Edytuj", false));
    EXPECT_EQ(controlState(lines[2], "btnAnuluj"), buttonState("A&nuluj", true));
    // Ticking cbE enables its box, and unticking cbA disables A's box, so each box's state follows
    // its tick.
    EXPECT_EQ(controlState(lines[3], "medStawkaE"), box("101.00", true));
    EXPECT_EQ(controlState(lines[4], "medStawkaA"), box("23.00", false));
    // Anuluj: read again, editing off; a second time the same and the one word.
    EXPECT_EQ(controlState(lines[6], "medStawkaE"), box("101.00", false));
    EXPECT_EQ(controlState(lines[6], "cbA"), tick(true, false));
    EXPECT_EQ(controlState(lines[6], "btnEdytuj"), buttonState("&Edytuj", true));
    EXPECT_EQ(jsonField(controlState(lines[7], "lbOstatniaTrans"), "caption"),
              "Ostatnia transakcja OK");
    // "btnAnuluj" the second time is disabled: editing is off.
    EXPECT_EQ(refused(), std::vector<std::string>{"click btnAnuluj"});
    // The first Anuluj reads the rates again with a second query; the refused second one sends
    // nothing.
    EXPECT_EQ(wire(), shown(checked("23#s") + checked("23#s")));
}

TEST_F(SodrinSettingsDialog, RatesThePrinterDidNotGiveAreNotShownNorOfferedForSending) {
    start();
    // With a silent printer, the boxes stay empty and the ticks off. The label has no outcome and
    // Edytuj stays disabled, so its click is refused, and the single message reports the failed
    // answer.
    emu->fault("silent");
    play("select pgcUstawienia #1\nclick btnEdytuj\n");
    const std::string line = formLine("shown");
    EXPECT_EQ(controlState(line, "medStawkaA"), box("", false));
    EXPECT_EQ(controlState(line, "cbA"), tick(false, false));
    EXPECT_EQ(controlState(line, "edGotowka"), editBox(""));
    EXPECT_EQ(jsonField(controlState(line, "lbOstatniaTrans"), "caption"), "Ostatnia transakcja");
    EXPECT_EQ(controlState(line, "btnEdytuj"), buttonState("&Edytuj", false));
    EXPECT_EQ(refused(), std::vector<std::string>{"click btnEdytuj"});
    EXPECT_EQ(messages(), std::vector<std::string>{"B\u0142\u0105d odpowiedzi z drukarki"});
}

// All the cases run on the printer tab in one started session. The cashier's name and the till
// number are padded with spaces to fixed widths (till "1" becomes "1" and seven spaces), each
// ended by \r. A missing till sends nothing and gives the invalid-data message.
TEST_F(SodrinSettingsDialog, ThePrinterActionsSendTheirCommands) {
    struct Case {
        const char* what;
        std::string lines;
        std::string received;
        std::vector<std::string> messages;
    } cases[] = {
        {"error mode", "click btnWylaczKomunikaty\n", checked("0#e") + kEnq, {}},
        {"login",
         "set edNazwiskoKasjera Jan Kowalski\nset edNrKasy 1\nclick btnLogowanieKasjera\n",
         checked("0#pJan Kowalski                    \r1       \r"),
         {}},
        {"logout",
         "set edNazwiskoKasjera Ewa\nset edNrKasy 12\nclick btnWylogowanieKasjera\n",
         checked("0#qEwa                             \r12      \r"),
         {}},
        {"login without a till",
         "set edNazwiskoKasjera Ewa\nclick btnLogowanieKasjera\n",
         "",
         {"Nieprawid\u0142owe dane."}},
        {"version", "click btnOdczytajWersje\n", checked("#v"), {}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir() / "ui.log", std::ios::trunc).close();
        emu->clearWire();
        play("select pgcUstawienia #2\n" + c.lines);
        expectReceived(checked("23#s") + c.received);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_TRUE(refused().empty()) << refused().front();
    }
    // The loop ends with the version case, so the last closed line shows the label filled from the
    // emulator's answer to "#v".
    EXPECT_EQ(jsonField(controlState(formLine("closed"), "lbWersjaDrukarki"), "caption"),
              "POSNET THERMAL 5.02 EMU");
}

// Without start(), the dialog is not even shown: there are no form lines and nothing goes on the
// wire.
TEST_F(SodrinSettingsDialog, WithoutADriverObjectNothingIsShown) {
    play("click btnWyjscie\n");
    EXPECT_TRUE(formLines().empty());
    EXPECT_EQ(wire(), "");
}

// The fixture takes play(), ini() and taxRates() from the Sodrin fixture but swaps the library,
// the ini and the emulator model.
class KavrelSettingsDialog : public SodrinSettingsDialog {
  protected:
    KavrelSettingsDialog() {
        setup.library = "kavrel.so";
        setup.ini = "[OPTIMUS VIVO]\r\nNr portu=2\r\nTime out odbierania=2\r\n";
        setup.emulator.model = "vivo";
    }
};

// On this driver, the fiscal-mode tick and the version controls are disabled, so both clicks are
// refused while the rates still go. The tax-rate file uses the [OPTIMUS VIVO] section, and D's 3
// becomes "300".
TEST_F(KavrelSettingsDialog, ItsCaptionItsDisabledControlsAndItsSectionOfTheTaxRateFile) {
    start();
    play(
        "select pgcUstawienia #2\nclick btnOdczytajWersje\nselect pgcUstawienia #1\n"
        "click cbTrybFiskalny\nclick btnEdytuj\nset medStawkaD 3\n"
        "click btnZapiszStawkiDoDrukarki\nkey form Escape\n");
    const std::string line = formLine("shown");
    EXPECT_EQ(jsonField(line, "caption"), "Ustawienia drukarki Optimus VIVO");
    EXPECT_EQ(controlState(line, "cbTrybFiskalny"), tick(true, false, "Tryb fiskalny"));
    EXPECT_EQ(controlState(line, "gbWersjaDrukarki"),
              "{\"kind\": \"group\", \"caption\": \" Wersja drukarki: \", \"enabled\": false, "
              "\"visible\": true}");
    EXPECT_EQ(controlState(line, "btnOdczytajWersje"),
              buttonState("Odczytaj wersj\u0119 drukarki", false));
    EXPECT_EQ(refused(),
              (std::vector<std::string>{"click btnOdczytajWersje", "click cbTrybFiskalny"}));
    expectReceived(checked("23#s") + checked("7$p23.00/8.00/5.00/3.00/101/101/100/") + kEnq);
    EXPECT_EQ(taxRates(),
              "[OPTIMUS VIVO]\r\n1=2300\r\n2=800\r\n3=500\r\n4=300\r\n5=-1\r\n6=10100\r\n"
              "7=10100\r\n");
    EXPECT_NE(formLine("closed").find("\"result\": 2"), std::string::npos);
}

// A printer that gives whole percents and a cancelled last transaction,
// through a scripted printer, in a directory without ledgix.ini.
class WholePercentPrinter : public DialogTest {
  protected:
    // No emulator is started and the ini is cleared, so the directory has no ledgix.ini when the
    // dialog opens.
    WholePercentPrinter() {
        setup.startEmulator = false;
        setup.ini.clear();
    }
};

TEST_F(WholePercentPrinter, RatesOf0To99AreActiveAndAMissingFileIsSaidAndNotWritten) {
    auto printerScript = std::make_shared<drvtest::Script>();
    // Only commands containing "23#s" get an answer, a single chunk with no delay. Every other
    // command gets none, which is why the save ends in an error code.
    printerScript->respond = [](const std::string& command) {
        if (command.find("23#s") != std::string::npos)
            return std::vector<drvtest::Chunk>{
                {0ms,
                 "\x1BP1#X1;0;0;0;0;3;24;5;3;22/7/101/0/2200/99/100/15/0/0/0/0/0/0/0/"
                 "1250/ABC12345678\x1B\\"}};
        return std::vector<drvtest::Chunk>{};
    };
    std::string directory = dir().string() + "/";
    driver::UiNotifier notifier(&sodrin::thermalProfile());
    // The Printer is built by hand around the scripted transport, and the same notifier is passed
    // to the dialog, so its messages reach the UI log.
    driver::Printer printer(
        sodrin::thermalProfile(), directory,
        [printerScript] { return std::make_unique<drvtest::ScriptedTransport>(printerScript); },
        notifier);
    // The time-outs are set before the port opens, so that the end of the test can show that the
    // failed save left them in force.
    TParametry& settings = printer.Session().Settings();
    settings.ReceiveTimeout = 1;
    settings.SendTimeout = 4;
    printer.Session().OpenPort();
    script("form TfrmThermal_Opcje\nset medTimeOWysyl 9\nset medTimeOOdb 9\nclick btnZapisz\n");
    driver::forms::showSettingsDialog(sodrin::thermalProfile(), printer, notifier);
    const std::string line = formLine("shown");
    // The expected boxes follow rateShown for whole percents: 22, 7, 0 and 99 are ticked as they
    // are, while 1.01 and 22.00 are hundredths and unticked.
    for (const auto& [control, state] : std::vector<std::pair<std::string, std::string>>{
             {"medStawkaA", box("22", false)},
             {"cbA", tick(true, false)},
             {"medStawkaB", box("7", false)},
             {"medStawkaC", box("1.01", false)},
             {"cbC", tick(false, false)},
             {"medStawkaD", box("0", false)},
             {"cbD", tick(true, false)},
             {"medStawkaE", box("22.00", false)},
             {"cbE", tick(false, false)},
             {"medStawkaF", box("99", false)},
             {"cbF", tick(true, false)},
             {"edGotowka", editBox("12.50")},
             {"cbTrybFiskalny", tick(false, true, "Tryb fiskalny")},
             {"lbOstatniaTrans",
              "{\"kind\": \"label\", \"caption\": \"Ostatnia transakcja UNIEWA\u017bNIONA\", "
              "\"enabled\": true, \"visible\": true}"},
             // The transmission tab stays unfilled.
             {"cbNumerPortu",
              "{\"kind\": \"list\", \"text\": \"\", \"items\": [\"COM1\", \"COM2\"], "
              "\"index\": -1, \"enabled\": true, \"visible\": true}"},
             {"medTimeOOdb", box("")},
         })
        EXPECT_EQ(controlState(line, control), state) << control;
    // The save first reports the missing configuration file and then a message that starts with
    // code 113. No ledgix.ini is created, and the time-outs keep their earlier values of 4 and 1.
    const auto said = messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "Brak pliku konfiguracyjnego w podanej \u015bcie\u017cce.");
    EXPECT_EQ(said[1].rfind("Kod b\u0142\u0119du: 113.", 0), 0u) << said[1];
    EXPECT_FALSE(std::filesystem::exists(dir() / "ledgix.ini"));
    // The settings in force are those before the failed save.
    EXPECT_EQ(settings.SendTimeout, 4);
    EXPECT_EQ(settings.ReceiveTimeout, 1);
}

}  // namespace
}  // namespace formstest
