// The active-printer form (dfOpcjeDrukarek) played by scripts: what it shows
// of ledgix.ini and what its button leaves in the file.
#include "forms_fixture.h"
#include "manager/ledgix.h"
#include "platform/counted_text.h"

namespace forms_test {
namespace {

// Fixture for the active-printer form: loadDirectory selects the scratch directory, twoPrinters is
// the starting file, and withActive builds the file expected after a section is made active.
class ActivePrinterForm : public FormsTest {
  protected:
    // Points the manager's load directory at the scratch directory (no driver
    // file is there, so nothing is loaded).
    void loadDirectory() {
        // The form reads and writes the ledgix.ini in the directory given to dfZaladujSterownik,
        // so each test calls this before dfOpcjeDrukarek.
        DfText directory = platform::text::create(dir());
        dfZaladujSterownik(directory);
        platform::text::release(directory);
    }
    // An active section, two printer sections and a port section [COM2] that holds only Nazwa; the
    // listbox shows these four in file order.
    std::string twoPrinters() const {
        return crlf({"[Aktywna drukarka]",
                     "Producent=POSNET",
                     "Model=THERMAL",
                     "Nazwa=POSNET THERMAL",
                     "Plik sterownika=sodrin.dll",
                     "Pelna sciezka=" + dir(),
                     "[POSNET THERMAL]",
                     "Producent=POSNET",
                     "Model=THERMAL",
                     "Nazwa=POSNET THERMAL",
                     "Plik sterownika=sodrin.dll",
                     "Pelna sciezka=" + dir(),
                     "[OPTIMUS VIVO]",
                     "Nr portu=2",
                     "Nazwa=OPTIMUS VIVO",
                     "Producent=OPTIMUS",
                     "Model=VIVO",
                     "Pelna sciezka=/opt/vivo/",
                     "Plik sterownika=kavrel.dll",
                     "[COM2]",
                     "Nazwa=POSNET THERMAL"});
    }
    // The active section is rebuilt with its six keys in this fixed order, and everything from the
    // first printer section on is kept byte for byte.
    std::string withActive(const std::string& name, const std::string& file,
                           const std::string& path, const std::string& maker,
                           const std::string& model) const {
        std::string text = twoPrinters();
        // twoPrinters starts with the active section, so everything before the first printer
        // header is exactly the part that gets replaced.
        const size_t end = text.find("[POSNET THERMAL]");
        return crlf({"[Aktywna drukarka]", "Producent=" + maker, "Model=" + model, "Nazwa=" + name,
                     "Plik sterownika=" + file, "Pelna sciezka=" + path}) +
               text.substr(end);
    }
};

TEST_F(ActivePrinterForm, ShowsEverySectionAndTheActivePrintersValues) {
    writeBytes(ini(), twoPrinters());
    loadDirectory();
    // The script only selects [COM2] and ends, so the form records one "shown" and one "closed"
    // state without pressing any button.
    useScript("form TfrmOpcje\nselect ListBox1 COM2\n");
    EXPECT_EQ(dfOpcjeDrukarek(), 0);
    const auto shown = formLines("shown");
    ASSERT_EQ(shown.size(), 1u);
    // The caption takes the active section's Nazwa value, not its section name.
    EXPECT_EQ(field(shown[0], "caption"), "Aktywna drukarka: POSNET THERMAL");
    EXPECT_EQ(control(shown[0], "ListBox1"),
              "{\"kind\": \"listbox\", \"items\": [\"Aktywna drukarka\", \"POSNET THERMAL\", "
              "\"OPTIMUS VIVO\", \"COM2\"], \"index\": 0, \"enabled\": true, \"visible\": true}");
    EXPECT_EQ(field(control(shown[0], "edPlikSterownika"), "text"), "sodrin.dll");
    EXPECT_EQ(field(control(shown[0], "edSciezkaSterownika"), "text"), dir());
    // A port section has none of the printer's keys.
    const auto closed = formLines("closed");
    ASSERT_EQ(closed.size(), 1u);
    for (const char* edit : {"edProducent", "edModel", "edPlikSterownika", "edSciezkaSterownika"})
        EXPECT_EQ(field(control(closed[0], edit), "text"), "") << edit;
    // Selecting a section without pressing the button writes nothing.
    EXPECT_EQ(readBytes(ini()), twoPrinters());
}

// One scenario for the button: the script to play, the caption at close, whether the file changes,
// and the expected active section.
struct SetActiveCase {
    const char* name;
    const char* script;
    const char* caption;  // the form's caption when it closes
    bool changed;
    // "<dir>" stands in for the scratch directory, which is known only once a test runs; see
    // path() in the test body.
    std::vector<std::string> active;  // name, file, path ("<dir>"), maker, model
};

class ActivePrinterFormCases : public ActivePrinterForm,
                               public ::testing::WithParamInterface<SetActiveCase> {};

TEST_P(ActivePrinterFormCases, LeavesTheFileAsChosen) {
    const SetActiveCase& c = GetParam();
    writeBytes(ini(), twoPrinters());
    loadDirectory();
    useScript(c.script);
    EXPECT_EQ(dfOpcjeDrukarek(), 0);
    const auto closed = formLines("closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(field(closed[0], "caption"), c.caption);
    auto path = [&](const std::string& p) { return p == "<dir>" ? dir() : p; };
    // If the case expects a change, the active section is rebuilt from the case's values;
    // otherwise the file must still equal twoPrinters.
    EXPECT_EQ(readBytes(ini()), c.changed ? withActive(c.active[0], c.active[1], path(c.active[2]),
                                                       c.active[3], c.active[4])
                                          : twoPrinters());
    EXPECT_TRUE(messages().empty());
}

// Choosing the active section itself (#0 selects by zero-based index) sets Nazwa to the section's
// name "Aktywna drukarka" rather than its Nazwa key. Escape or the close box ends the form before
// any click, so the file is left unchanged.
INSTANTIATE_TEST_SUITE_P(
    , ActivePrinterFormCases,
    ::testing::Values(
        SetActiveCase{"AnotherPrinter",
                      "form TfrmOpcje\nselect ListBox1 OPTIMUS VIVO\nclick btnUstawAktywna\n"
                      "click btnWyjscie\n",
                      "Aktywna drukarka: OPTIMUS VIVO",
                      true,
                      {"OPTIMUS VIVO", "kavrel.dll", "/opt/vivo/", "OPTIMUS", "VIVO"}},
        SetActiveCase{"TheActiveSectionItself",
                      "form TfrmOpcje\nselect ListBox1 #0\nclick btnUstawAktywna\n",
                      "Aktywna drukarka: Aktywna drukarka",
                      true,
                      {"Aktywna drukarka", "sodrin.dll", "<dir>", "POSNET", "THERMAL"}},
        SetActiveCase{"ChosenButLeftWithEscape",
                      "form TfrmOpcje\nselect ListBox1 OPTIMUS VIVO\nkey form Escape\n"
                      "click btnUstawAktywna\n",
                      "Aktywna drukarka: POSNET THERMAL",
                      false,
                      {}},
        SetActiveCase{"ClosedByTheCloseBox",
                      "form TfrmOpcje\nselect ListBox1 OPTIMUS VIVO\nclose\n",
                      "Aktywna drukarka: POSNET THERMAL",
                      false,
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty file reports one error when the form reads it and another when the button is pressed,
// each answered with 1; the file stays empty and the form still closes.
TEST_F(ActivePrinterForm, AnEmptyFileGivesTheTwoErrorsAndStaysEmpty) {
    writeBytes(ini(), "");
    loadDirectory();
    useScript("form TfrmOpcje\nclick btnUstawAktywna\nclick btnWyjscie\n");
    EXPECT_EQ(dfOpcjeDrukarek(), 0);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"error: Blad przy pobieraniu danych | 1",
                                        "error: Blad przy ustawianiu aktywnej drukarki | 1"}));
    EXPECT_EQ(readBytes(ini()), "");
    ASSERT_EQ(formLines("closed").size(), 1u);
}

// With no script the form is never shown and closes at once, leaving the file as it was.
TEST_F(ActivePrinterForm, WithoutAScriptClosesAtOnce) {
    writeBytes(ini(), twoPrinters());
    loadDirectory();
    EXPECT_EQ(dfOpcjeDrukarek(), 0);
    EXPECT_TRUE(formLines("shown").empty());
    EXPECT_EQ(readBytes(ini()), twoPrinters());
}

}  // namespace
}  // namespace forms_test
