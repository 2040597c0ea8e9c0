// ledgix-cli opens the driver's dialogs through the manager and plays them
// with --script, against the emulator.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/run_program.h"
#include "tests/driver_forms/dialog_fixture.h"
#include "tests/manager/test_support.h"
#include "tests/support/emulator_harness.h"
#include "tests/support/ui_under_test.h"

namespace formstest {
namespace {

using cli_test::Outcome;
using ledgix_test::crlf;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// Builds the whole ledgix.ini as CRLF lines in which only the receive timeout varies, so a saved
// file can be compared with it byte for byte.
std::string configuration(const std::string& directory, const std::string& receiveTimeout) {
    return crlf(
        {"[Aktywna drukarka]", "Producent=Posnet", "Model=THERMAL", "Plik sterownika=sodrin.dll",
         "Pelna sciezka=" + directory, "Plik konfiruracyjny=sodrin.ini", "Nazwa=POSNET THERMAL",
         "[POSNET THERMAL]", "Producent=Posnet", "Model=THERMAL", "Plik sterownika=sodrin.dll",
         "Pelna sciezka=" + directory, "Plik konfiruracyjny=sodrin.ini", "Nazwa=POSNET THERMAL",
         "Nr portu=7", "Szybkosc transmisji=9600", "Time out wysylania=2",
         "Time out odbierania=" + receiveTimeout, "Tryb obslugi bledow=1"});
}

class DriverDialogsCli : public ::testing::Test {
  protected:
    // Port 7 matches Nr portu, and the driver library is linked into the directory that Pelna
    // sciezka names.
    void SetUp() override {
        emu.exportAsPort(7);
        std::filesystem::create_symlink(ledgix_test::binDir() + "/sodrin.so", dir / "sodrin.so");
        writeFile(dir / "ledgix.ini", configuration(directory(), "2"));
    }
    std::string directory() const { return dir.path().string() + "/"; }
    // Prepends the program and --dir to the arguments. The UI is the console one unless the tests
    // run on Qt, and in both cases it logs its events to ui.log.
    Outcome cli(std::vector<std::string> args, const std::string& scriptText) {
        writeFile(dir / "script.txt", scriptText);
        args.insert(args.begin(), {ledgix_test::binDir() + "/ledgix-cli", "--dir", directory()});
        std::vector<std::string> environment{"LEDGIX_UI=console"};
        if (test_support::testingOnQt()) environment = test_support::qtEnvironment();
        environment.push_back("LEDGIX_UI_LOG=" + (dir / "ui.log").string());
        return cli_test::runProgram(args, environment);
    }
    std::string script() const { return (dir / "script.txt").string(); }

    ledgix_test::Emulator emu;
    TempDir dir;
};

// Saving the new timeout of 6 must leave every other line of the file as it was. The UI log
// records the dialog closing with result 2.
TEST_F(DriverDialogsCli, DriverSettingsSavesWhatTheScriptChose) {
    Outcome r = cli({"driver-settings", "--script", script()},
                    "form TfrmThermal_Opcje\nset medTimeOOdb 6\nclick btnZapisz\n"
                    "click btnWyjscie\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "dialog closed\n");
    EXPECT_EQ(ledgix_test::readFile(dir / "ledgix.ini"), configuration(directory(), "6"));
    EXPECT_NE(ledgix_test::readFile(dir / "ui.log").find("\"event\": \"closed\", \"result\": 2"),
              std::string::npos);
}

// The second page and its first option choose the report by numbers 1 to 3. Its checked frame must
// be the last thing the emulator received, and shown makes a mismatch readable.
TEST_F(DriverDialogsCli, DriverReportsPrintsTheChosenReport) {
    Outcome r = cli({"driver-reports", "--script", script()},
                    "form TfrmRaporty\nselect pgcRaporty #1\nselect rgrRaportyFiskWgNumerow #0\n"
                    "set medNrPocz 1\nset medNrKonc 3\nclick btnDrukuj\nclick btnWyjscie\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "dialog closed\n");
    // checked wraps the payload in the frame the driver sends, so it can be matched against the
    // emulator's bytes.
    const std::string report = checked("16#o1/3/");
    EXPECT_TRUE(emu.waitForReceived(report));
    const std::string received = emu.received();
    EXPECT_EQ(shown(received.substr(received.size() - report.size())), shown(report));
}

// A script that cannot be read, or the unknown option --skrypt, ends with exit code 64.
TEST_F(DriverDialogsCli, AScriptThatCannotBeReadIsAWrongCommandLine) {
    Outcome r = cli({"driver-settings", "--script", (dir / "none.txt").string()}, "");
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
    r = cli({"driver-reports", "--skrypt", script()}, "");
    EXPECT_EQ(r.exitCode, 64);
}

}  // namespace
}  // namespace formstest
