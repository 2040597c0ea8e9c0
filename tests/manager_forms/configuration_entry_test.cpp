// The configuration entry (dfOpcjeDrukarek2 without forcing the dialog): the
// identification of the configured printer decides whether the dialog opens
// and what it offers; choosing a port shows the printer recorded for it.
#include <algorithm>
#include <memory>

#include "forms_fixture.h"
#include "manager/ledgix.h"

namespace forms_test {
namespace {

using ledgix_test::Emulator;
using ledgix_test::EmulatorOptions;

// Builds the CRLF-joined configuration text with a printer section on the given port, a [COM2]
// record naming that printer and an active-printer section. The [COM2] record stays fixed whatever
// port is passed, so with port 7 the section and the record disagree.
std::string thermalOn(const std::string& dir, int port, const std::string& driverFile) {
    return crlf({"[POSNET THERMAL]", "Nr portu=" + std::to_string(port), "Szybkosc transmisji=9600",
                 "Time out wysylania=2", "Time out odbierania=3", "Tryb obslugi bledow=2",
                 "Nazwa=POSNET THERMAL", "Producent=POSNET", "Model=THERMAL",
                 "Pelna sciezka=" + dir, "Plik sterownika=" + driverFile, "[COM2]",
                 "Nazwa=POSNET THERMAL", "[Aktywna drukarka]", "Producent=POSNET", "Model=THERMAL",
                 "Nazwa=POSNET THERMAL", "Plik sterownika=" + driverFile, "Pelna sciezka=" + dir});
}

// One row of the parameterised table. Its name becomes the test's name through the instantiation's
// lambda.
struct EntryCase {
    const char* name;
    const char* model;
    int port;
    bool linked;          // sodrin.so in the directory
    const char* answers;  // LEDGIX_UI_ANSWERS
    // The value dfOpcjeDrukarek2(0) must return.
    uint8_t identified;
    bool dialog;          // the dialog opened
    bool offersClock;     // its clock and tax-rate buttons enabled, Apply not
    std::string message;  // the first message's start
};

// Owns the emulator so that TearDown can close the port and release the driver before the emulator
// goes away.
class ConfigurationEntry : public FormsTest, public ::testing::WithParamInterface<EntryCase> {
  protected:
    // Order matters here: the port is closed and the driver released while the emulator still
    // exists, and the base teardown runs last, after this fixture's resources are gone.
    void TearDown() override {
        dfZamknijPort();
        dfZwolnijSterownik();
        emulator.reset();
        FormsTest::TearDown();
    }
    std::unique_ptr<Emulator> emulator;
};

TEST_P(ConfigurationEntry, OpensTheDialogOnlyWhenNeeded) {
    const EntryCase& c = GetParam();
    // The emulator always answers on port 2. The file names c.port, so the row with port 7 points
    // the manager at a port it rejects.
    emulator = std::make_unique<Emulator>(EmulatorOptions{.model = c.model});
    emulator->exportAsPort(2);
    // Without this link the driver file is absent from the directory, which is the
    // TheDriverIsMissing row.
    if (c.linked) linkDriver("sodrin.so");
    const std::string file = thermalOn(dir(), c.port, "sodrin.dll");
    writeBytes(ini(), file);
    // An empty string leaves the variable unset. Only IdentifiedAndToBeChanged sets "6", and the
    // table pairs it with the dialog opening.
    if (*c.answers) setenv("LEDGIX_UI_ANSWERS", c.answers, 1);
    // If the dialog opens, Escape closes it without applying anything.
    useScript("form TfrmLedgixKonfig\nkey form Escape\n");
    EXPECT_EQ(dfOpcjeDrukarek2(0), c.identified);
    // In every row the file stays byte for byte the same: neither the identification nor Escape
    // writes to it.
    EXPECT_EQ(readBytes(ini()), file);
    const auto shown = formLines("shown");
    // ASSERT rather than EXPECT, so shown[0] is read only when a dialog was expected.
    ASSERT_EQ(shown.size(), c.dialog ? 1u : 0u);
    const auto said = messages();
    // Any message may match, not only the first, because rfind at position 0 is a prefix test. On
    // failure all the messages are printed.
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& m) {
        return m.rfind(c.message, 0) == 0;
    })) << ::testing::PrintToString(said);
    if (!c.dialog) return;
    // The clock and tax-rate buttons share one expectation and btnTestuj2 takes the opposite. For
    // example, offersClock true means both buttons are enabled and btnTestuj2 is disabled.
    const std::string on = "\"enabled\": true", off = "\"enabled\": false";
    EXPECT_NE(control(shown[0], "btnDataIGodzina").find(c.offersClock ? on : off),
              std::string::npos);
    EXPECT_NE(control(shown[0], "btnZmianaStawekVAT").find(c.offersClock ? on : off),
              std::string::npos);
    EXPECT_NE(control(shown[0], "btnTestuj2").find(c.offersClock ? off : on), std::string::npos);
    // The form shows the configuration.
    EXPECT_EQ(field(control(shown[0], "cmbSzybkoscTransmisji"), "text"), "9600");
    EXPECT_EQ(field(control(shown[0], "cmbTrybBledow"), "text"), "2");
    EXPECT_EQ(field(control(shown[0], "edTimeOutWysyl"), "text"), "2");
    EXPECT_EQ(field(control(shown[0], "edTimeOutOdbier"), "text"), "3");
    // The combo text is the file name, a no-break space, three spaces, then the printer name and
    // version in parentheses.
    EXPECT_EQ(field(control(shown[0], "cmbWyborSterownika"), "text"),
              "sodrin.dll\u00A0   (POSNET THERMAL v 1.01)");
    EXPECT_EQ(field(control(shown[0], "lbTakNie"), "caption"), "TAK");
    EXPECT_EQ(field(control(shown[0], "lbCOMDrukarka"), "caption"), "POSNET THERMAL");
    // The caption is COM2 only when the configured port is 2; for port 7 it is empty.
    EXPECT_EQ(field(control(shown[0], "lbCOMNazwa"), "caption"), c.port == 2 ? "COM2" : "");
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigurationEntry,
    ::testing::Values(
        EntryCase{"IdentifiedAndKept", "thermal", 2, true, "", 1, false, false,
                  "confirmation: POSNET THERMAL: identyfikacja pozytywna."},
        EntryCase{"IdentifiedAndToBeChanged", "thermal", 2, true, "6", 1, true, true,
                  "confirmation: POSNET THERMAL: identyfikacja pozytywna."},
        EntryCase{"AnotherPrinterAnswers", "vivo", 2, true, "", 0, true, false,
                  "information: Drukarka pod\u0142\u0105czona jest niezgodna"},
        EntryCase{"TheDriverIsMissing", "thermal", 2, false, "", 0, true, false,
                  "warning: Brak pliku sterownika do drukarki POSNET THERMAL w katalogu: "},
        EntryCase{"APortTheManagerDoesNotAccept", "thermal", 7, true, "", 0, true, false,
                  "warning: POSNET THERMAL: \\rNumer portu jest nieprawid\u0142owy!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only COM2 is recorded in the file, although both ports answer. Argument 1 opens the dialog
// regardless of identification, and Escape makes it return 0.
TEST_F(FormsTest, ChoosingAPortShowsThePrinterRecordedForIt) {
    Emulator com2(EmulatorOptions{.model = "thermal"}), com3(EmulatorOptions{.model = "vivo"});
    com2.exportAsPort(2);
    com3.exportAsPort(3);
    std::string file = thermalOn(dir(), 2, "sodrin.dll");
    writeBytes(ini(), file);
    useScript(
        "form TfrmLedgixKonfig\nselect cmbNrPortu COM3\nselect cmbNrPortu COM2\n"
        "key form Escape\n");
    EXPECT_EQ(dfOpcjeDrukarek2(1), 0);
    const auto actions = formLines("action");
    // Each action line is a snapshot of the form taken after one script step.
    ASSERT_EQ(actions.size(), 3u);  // the two choices and Escape
    EXPECT_EQ(field(control(actions[0], "lbCOMNazwa"), "caption"), "COM3");
    // COM3 has no recorded printer even though an emulator answers there. The form shows BRAK and
    // NIE, selects no driver (index -1) and enables the test button.
    EXPECT_EQ(field(control(actions[0], "lbCOMDrukarka"), "caption"), "BRAK");
    EXPECT_EQ(field(control(actions[0], "lbTakNie"), "caption"), "NIE");
    EXPECT_NE(control(actions[0], "cmbWyborSterownika").find("\"index\": -1"), std::string::npos);
    EXPECT_NE(control(actions[0], "btnTestuj2").find("\"enabled\": true"), std::string::npos);
    // Choosing COM2 again brings back the recorded printer, its driver and its receive time-out.
    EXPECT_EQ(field(control(actions[1], "lbCOMDrukarka"), "caption"), "POSNET THERMAL");
    EXPECT_EQ(field(control(actions[1], "lbTakNie"), "caption"), "TAK");
    EXPECT_EQ(field(control(actions[1], "cmbWyborSterownika"), "text"),
              "sodrin.dll\u00A0   (POSNET THERMAL v 1.01)");
    EXPECT_EQ(field(control(actions[1], "edTimeOutOdbier"), "text"), "3");
    // Choosing ports alone writes nothing to the file.
    EXPECT_EQ(readBytes(ini()), file);
}

}  // namespace
}  // namespace forms_test
