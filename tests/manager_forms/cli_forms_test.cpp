// ledgix-cli opens the manager's forms: a printer set up unattended from one
// script file in a fresh directory, the active printer chosen, a periodic
// report ordered.
#include <fcntl.h>

#include "forms_fixture.h"
#include "tests/cli/run_program.h"

namespace forms_test {
namespace {

using ledgix_test::Emulator;
using ledgix_test::EmulatorOptions;

// Runs ledgix-cli as a child process on the scratch directory; script() stores form scripts in the
// work directory and returns the file's path.
class CliForms : public FormsTest {
  protected:
    cli_test::Outcome cli(std::vector<std::string> args) {
        // --dir goes before the caller's arguments, so every command uses the scratch directory.
        args.insert(args.begin(), {std::string(LEDGIX_BIN_DIR) + "/ledgix-cli", "--dir", dir()});
        return cli_test::runProgram(args);
    }
    std::string script(const std::string& text) {
        // Each call writes the same file name, so a later script replaces an earlier one.
        writeBytes(work / "setup.txt", text);
        return (work / "setup.txt").string();
    }
};

TEST_F(CliForms, ConfigureSetsAPrinterUpFromAFreshDirectory) {
    // The emulator is exported as COM2 and both drivers are linked, so the dialog can list them
    // and find the port.
    Emulator emulator(EmulatorOptions{.model = "vivo"});
    emulator.exportAsPort(2);
    linkDriver("kavrel.so");
    linkDriver("sodrin.so");
    // The answer line comes before the click: it is queued for the confirmation that OK raises.
    const std::string setup = script(
        "# choose COM2 and kavrel.dll, press OK, answer Tak\n"
        "form TfrmLedgixKonfig\n"
        "select cmbNrPortu COM2\n"
        "select cmbWyborSterownika kavrel.dll (Optimus VIVO)\n"
        "answer 6\n"
        "click btnOk\n");
    const auto first = cli({"configure", "--script", setup});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "printer identified\n");
    // Written in this order: the printer section, the port section naming it, then the active
    // section. The time-outs are the proposed 8 seconds.
    const std::string expected = crlf(
        {"[OPTIMUS VIVO]", "Nr portu=2", "Szybkosc transmisji=9600", "Time out wysylania=8",
         "Time out odbierania=8", "Tryb obslugi bledow=1", "Nazwa=OPTIMUS VIVO",
         "Producent=OPTIMUS", "Model=VIVO", "Pelna sciezka=" + dir(), "Plik sterownika=kavrel.dll",
         "[COM2]", "Nazwa=OPTIMUS VIVO", "[Aktywna drukarka]", "Producent=OPTIMUS", "Model=VIVO",
         "Nazwa=OPTIMUS VIVO", "Plik sterownika=kavrel.dll", "Pelna sciezka=" + dir()});
    EXPECT_EQ(readBytes(ini()), expected);
    // Next time the printer is identified without the dialog ("Nie": keep it).
    const auto again = cli({"--json", "configure"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("\"identified\": true"), std::string::npos) << again.out;
    EXPECT_EQ(again.err.find("form TfrmLedgixKonfig"), std::string::npos) << again.err;
    EXPECT_EQ(readBytes(ini()), expected);
}

TEST_F(CliForms, ConfigureSaysWhenNoPrinterWasIdentified) {
    // The emulator model does not match the kavrel driver chosen at index #4, so the check fails:
    // exit code 112 and a one-line notice.
    Emulator emulator(EmulatorOptions{.model = "thermal"});
    emulator.exportAsPort(2);
    linkDriver("kavrel.so");
    const auto outcome =
        cli({"--script=" + script("form TfrmLedgixKonfig\nselect cmbNrPortu COM2\n"
                                  "select cmbWyborSterownika #4\nanswer 6\nclick btnOk\n"),
             "configure"});
    EXPECT_EQ(outcome.exitCode, 112);
    EXPECT_EQ(outcome.out, "no printer identified\n");
}

TEST_F(CliForms, AScriptThatCannotBeReadIsAWrongCommandLine) {
    // A missing script file, --script with no value, and --dialogs all exit with 64 before
    // anything is written, so no ledgix.ini appears.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"configure", "--script", (work / "missing.txt").string()},
             {"configure", "--script"},
             {"configure", "--dialogs"}}) {
        const auto outcome = cli(args);
        EXPECT_EQ(outcome.exitCode, 64) << args.back();
        EXPECT_FALSE(std::filesystem::exists(ini())) << args.back();
    }
}

// No driver is linked, because only the ini file is edited; the file's single active section is
// replaced from the other section.
TEST_F(CliForms, ActivePrinterChoosesASectionWithoutADriver) {
    writeBytes(ini(),
               crlf({"[Aktywna drukarka]", "Nazwa=POSNET THERMAL", "Plik sterownika=sodrin.dll",
                     "Pelna sciezka=" + dir(), "[OPTIMUS VIVO]", "Producent=OPTIMUS", "Model=VIVO",
                     "Plik sterownika=kavrel.dll", "Pelna sciezka=" + dir()}));
    const auto outcome = cli({"active-printer", "--script",
                              script("form TfrmOpcje\nselect ListBox1 OPTIMUS VIVO\n"
                                     "click btnUstawAktywna\nclick btnWyjscie\n")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The active section keeps its existing keys in their order (Nazwa, Plik sterownika, Pelna
    // sciezka) and adds Producent and Model after them.
    EXPECT_EQ(readBytes(ini()),
              crlf({"[Aktywna drukarka]", "Nazwa=OPTIMUS VIVO", "Plik sterownika=kavrel.dll",
                    "Pelna sciezka=" + dir(), "Producent=OPTIMUS", "Model=VIVO", "[OPTIMUS VIVO]",
                    "Producent=OPTIMUS", "Model=VIVO", "Plik sterownika=kavrel.dll",
                    "Pelna sciezka=" + dir()}));
}

TEST_F(CliForms, PeriodicReportUsesTheManagersFormForADriverWithoutOne) {
    // Per the test name, glasket.so has no periodic-report form of its own, so the manager's form
    // is played; SIBLING_REPORT_RC=0 makes the driver's report call succeed.
    linkDriver("glasket.so");
    writeBytes(ini(),
               crlf({"[Aktywna drukarka]", "Producent=ELZAB", "Model=OMEGA", "Nazwa=ELZAB OMEGA",
                     "Plik sterownika=glasket.dll", "Pelna sciezka=" + dir()}));
    setenv("SIBLING_REPORT_RC", "0", 1);
    const auto outcome = cli({"periodic-report", "--script",
                              script("form TfrmRaportFiskalnyOkresowy\nset dtpOd 2024-01-01\n"
                                     "set dtpDo 2024-01-31\nclick btnDrukuj\n")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The form's two dates reach the driver as year, month, day for "from" and then "to":
    // 2024-01-01 to 2024-01-31 becomes (2024,1,1,2024,1,31).
    EXPECT_NE(siblingCalls().find("_dfRaportOkresowySumaryczny(2024,1,1,2024,1,31)\n"),
              std::string::npos)
        << siblingCalls();
}

}  // namespace
}  // namespace forms_test
