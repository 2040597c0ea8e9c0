// The configuration dialog (dfOpcjeDrukarek2) played by scripts against the
// printer emulator on COM2: what a person sees (controls, messages, the wait
// window), what lands in ledgix.ini, and what went over the wire.
#include <memory>

#include "forms_fixture.h"
#include "manager/config_templates.h"
#include "manager/ledgix.h"
#include "platform/counted_text.h"

namespace forms_test {
namespace {

using ledgix_test::Emulator;
using ledgix_test::EmulatorOptions;

// Messages are recorded as "kind: text", with line breaks kept as a literal backslash-r; the tests
// add " | <answer>" where it applies.
const std::string kConfirmDelete =
    "confirmation: Dotychczasowe ustawienia zostan\u0105 skasowane.\\rCzy chcesz kontynuowa\u0107 "
    "sprawdzenie sterownika?";

// Fixture for the configuration dialog against the emulator on COM2; configured() builds the file
// a complete setup leaves.
class ConfigDialog : public PrinterFormsTest {
  protected:
    // The file a person gets for a printer set up on COM2 from nothing.
    std::string configured(const std::string& name, const std::string& maker,
                           const std::string& model, const std::string& file,
                           const std::string& timeouts = "8") const {
        // The printer section comes first, then the [COM2] port section naming it, then the active
        // section; both time-outs share one value, "8" by default.
        return crlf({"[" + name + "]", "Nr portu=2", "Szybkosc transmisji=9600",
                     "Time out wysylania=" + timeouts, "Time out odbierania=" + timeouts,
                     "Tryb obslugi bledow=1", "Nazwa=" + name, "Producent=" + maker,
                     "Model=" + model, "Pelna sciezka=" + dir(), "Plik sterownika=" + file,
                     "[COM2]", "Nazwa=" + name, "[Aktywna drukarka]", "Producent=" + maker,
                     "Model=" + model, "Nazwa=" + name, "Plik sterownika=" + file,
                     "Pelna sciezka=" + dir()});
    }
};

TEST_F(ConfigDialog, AShopSetsUpItsPrinterFromNothing) {
    start("vivo");
    useScript(
        "# choose COM2 and kavrel.dll, press OK, answer Tak\n"
        "form TfrmLedgixKonfig\n"
        "select cmbNrPortu COM2\n"
        "select cmbWyborSterownika kavrel.dll (Optimus VIVO)\n"
        "answer 6\n"
        "click btnOk\n");
    // The return is 1 only when a printer was identified; the file is written only in that case.
    EXPECT_EQ(dfOpcjeDrukarek2(0), 1);
    // The test: the port opened (error mode 1), the version asked; then the
    // driver loaded for the host opens the port again.
    const std::string opened = "\x10" + ledgix_test::checkedFrame("1#e") + "\x05";
    // The comparison is exact, so no bytes other than the two openings and the version query went
    // to the printer.
    EXPECT_EQ(emulator->received(), opened + ledgix_test::checkedFrame("#v") + opened);
    EXPECT_EQ(readBytes(ini()), configured("OPTIMUS VIVO", "OPTIMUS", "VIVO", "kavrel.dll"));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{kConfirmDelete + " | 6",
                                        "information: Aktywna drukarka to:\\rOPTIMUS VIVO | 1"}));
    // The wait window is shown once during the check, naming the port and driver, and is hidden
    // afterwards.
    EXPECT_EQ(waitLines(),
              (std::vector<std::string>{
                  "show: Port: COM2   sterownik: kavrel.dll\\r    Trwa sprawdzanie ...", "hide"}));
    const auto shown = formLines("shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(field(shown[0], "caption"), "Konfiguracja drukarki fiskalnej");
    // Only COM2 is listed because the emulator is the only port exported.
    EXPECT_EQ(control(shown[0], "cmbNrPortu"),
              "{\"kind\": \"list\", \"text\": \"COM2\", \"items\": [\"COM2\"], \"index\": 0, "
              "\"enabled\": true, \"visible\": true}");
    // Before OK the dialog shows no printer: NIE, BRAK, and a disabled date-and-time button. The
    // closed state below shows all three flipped.
    EXPECT_EQ(field(control(shown[0], "lbTakNie"), "caption"), "NIE");
    EXPECT_EQ(field(control(shown[0], "lbCOMDrukarka"), "caption"), "BRAK");
    EXPECT_EQ(field(control(shown[0], "edTimeOutWysyl"), "text"), "8");
    EXPECT_EQ(field(control(shown[0], "cmbTrybBledow"), "text"), "1");
    EXPECT_NE(control(shown[0], "btnDataIGodzina").find("\"enabled\": false"), std::string::npos);
    const auto closed = formLines("closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(field(control(closed[0], "lbTakNie"), "caption"), "TAK");
    EXPECT_EQ(field(control(closed[0], "lbCOMDrukarka"), "caption"), "OPTIMUS VIVO");
    EXPECT_NE(control(closed[0], "btnDataIGodzina").find("\"enabled\": true"), std::string::npos);
    // The driver is loaded again afterwards, on the printer just set up.
    DfText type = nullptr, version = nullptr;
    EXPECT_EQ(dfWersjaDrukarki(&type, &version), 0);
    // rfind at position 0 checks that the reported type begins with the maker's name.
    EXPECT_EQ(platform::text::str(type).rfind("OPTIMUS", 0), 0u) << platform::text::str(type);
    platform::text::release(type);
    platform::text::release(version);
}

// One OK-button scenario: the emulator model, the script after the form line, the expected return,
// file and messages. The ini value "<configured>" means configured() with the given time-outs.
struct OkCase {
    const char* name;
    const char* model;
    std::string script;  // after "form TfrmLedgixKonfig"
    uint8_t identified;
    std::string ini;  // "<configured>": the printer set up with time-outs `timeouts`
    const char* timeouts;
    std::vector<std::string> messages;
};

class ConfigDialogOk : public ConfigDialog, public ::testing::WithParamInterface<OkCase> {};

TEST_P(ConfigDialogOk, TestsAndActivatesOnlyWhatWasEnteredRight) {
    const OkCase& c = GetParam();
    start(c.model);
    useScript(std::string("form TfrmLedgixKonfig\n") + c.script);
    EXPECT_EQ(dfOpcjeDrukarek2(0), c.identified);
    EXPECT_EQ(readBytes(ini()),
              c.ini == "<configured>"
                  ? configured("OPTIMUS VIVO", "OPTIMUS", "VIVO", "kavrel.dll", c.timeouts)
                  : c.ini);
    EXPECT_EQ(messages(), c.messages);
    // OK closes the dialog in every case; no wait window stays.
    EXPECT_EQ(formLines("closed").size(), 1u);
    const auto wait = waitLines();
    // When validation stops before the check, no wait window is shown at all; when one is shown,
    // its last line must hide it.
    if (!wait.empty()) {
        EXPECT_EQ(wait.back(), "hide");
    }
}

const std::string kActiveVivo = "information: Aktywna drukarka to:\\rOPTIMUS VIVO | 1";
// This question is asked when the entered time-outs differ from the proposed 8; answer 6 resets
// them to 8, and 7 keeps the entered value.
const std::string kEightSeconds =
    "confirmation: Warto\u015B\u0107 limit\u00F3w czas\u00F3w oczekiwania i nadawania dla tej "
    "drukarki jest\\rr\u00F3\u017Cna od proponowanej czyli 8 sekund. Czy zmieni\u0107 ich "
    "warto\u015B\u0107 na domy\u015Bln\u0105?";
const std::string kTestFailed =
    "information: Pod\u0142\u0105czenie sterownika nie powiod\u0142o si\u0119.\\rPrzyczyn\u0105 "
    "mo\u017Ce by\u0107 nieprawid\u0142owe pod\u0142\u0105czenie drukarki\\rlub drukarka jest w "
    "trybie OFFLINE.\\rProsz\u0119 sprawdzi\u0107 drukark\u0119 i jej pod\u0142\u0105czenie. | 1";
const std::string kSendTimeout =
    "warning: Warto\u015B\u0107 czasu oczekiwania na wys\u0142anie musi by\u0107 wi\u0119ksza od "
    "zera!\\r\\nProsz\u0119 zmieni\u0107 jego warto\u015B\u0107. | 1";
const std::string kReceiveTimeout =
    "warning: Warto\u015B\u0107 czasu oczekiwania na odbi\u00F3r musi by\u0107 wi\u0119ksza od "
    "zera!\\r\\nProsz\u0119 zmieni\u0107 jego warto\u015B\u0107. | 1";
// Port COM2 and the driver at zero-based index #4, the same kavrel.dll the first test picks by
// name.
const char* const kVivo = "select cmbNrPortu COM2\nselect cmbWyborSterownika #4\n";

// Answers are used in order: first the delete confirmation, then the time-out question. "03" is
// stored as 3. With the wrong driver, the cleared settings leave only the bare printer header.
// Answering 7 at the confirmation, or pressing OK with nothing chosen, writes nothing. A zero send
// time-out stops validation before the receive one is checked, and an empty receive time-out
// counts as zero.
INSTANTIATE_TEST_SUITE_P(
    , ConfigDialogOk,
    ::testing::Values(
        OkCase{"TimeOutsKeptAgainstTheProposal",
               "vivo",
               "select cmbNrPortu COM2\nselect cmbWyborSterownika #4\nset edTimeOutWysyl 3\n"
               "set edTimeOutOdbier 03\nanswer 6\nanswer 7\nclick btnOk\n",
               1,
               "<configured>",
               "3",
               {kConfirmDelete + " | 6", kEightSeconds + " | 7", kActiveVivo}},
        OkCase{"TimeOutsTakeTheProposal",
               "vivo",
               "select cmbNrPortu COM2\nselect cmbWyborSterownika #4\nset edTimeOutWysyl 3\n"
               "answer 6\nanswer 6\nclick btnOk\n",
               1,
               "<configured>",
               "8",
               {kConfirmDelete + " | 6", kEightSeconds + " | 6", kActiveVivo}},
        OkCase{"TheWrongDriverForThePrinter",
               "thermal",
               kVivo + std::string("answer 6\nclick btnOk\n"),
               0,
               "[OPTIMUS VIVO]\r\n",
               "",
               {kConfirmDelete + " | 6", kTestFailed}},
        OkCase{"NoToTheConfirmation",
               "vivo",
               kVivo + std::string("answer 7\nclick btnOk\n"),
               0,
               "",
               "",
               {kConfirmDelete + " | 7"}},
        OkCase{"NothingChanged", "vivo", "click btnOk\n", 0, "", "", {}},
        OkCase{"SendTimeOutZeroAndTheReceiveOneNotExamined",
               "vivo",
               kVivo + std::string("set edTimeOutWysyl 0\nset edTimeOutOdbier 0\nclick btnOk\n"),
               0,
               "",
               "",
               {kSendTimeout}},
        OkCase{"ReceiveTimeOutCleared",
               "vivo",
               kVivo + std::string("set edTimeOutOdbier \nclick btnOk\n"),
               0,
               "",
               "",
               {kReceiveTimeout}},
        OkCase{"NoDriverChosen",
               "vivo",
               "select cmbNrPortu COM2\nclick btnOk\n",
               0,
               "",
               "",
               {"warning: Wyb\u00F3&r sterownika:\\rProsz\u0119 poda\u0107 dane! | 1"}},
        OkCase{"EnterPressesOk",
               "vivo",
               kVivo + std::string("answer 6\nkey form Enter\n"),
               1,
               "<configured>",
               "8",
               {kConfirmDelete + " | 6", kActiveVivo}}),
    [](const auto& info) { return std::string(info.param.name); });

// No emulator is exported, so the dialog reports that there are no serial ports. OK then warns
// that the port number is missing; 0 is returned and the file stays empty.
TEST_F(ConfigDialog, WithoutPortsSaysSoAndAsksForOne) {
    linkDriver("kavrel.so");
    useScript("form TfrmLedgixKonfig\nselect cmbWyborSterownika #4\nclick btnOk\n");
    EXPECT_EQ(dfOpcjeDrukarek2(0), 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "error: W komputerze brak port\u00F3w szeregowych! | 1",
                              "warning: &Numer portu:\\rProsz\u0119 poda\u0107 dane! | 1"}));
    EXPECT_EQ(readBytes(ini()), "");
}

}  // namespace
}  // namespace forms_test
