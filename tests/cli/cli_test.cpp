// ledgix-cli against the printer emulator: commands, UTF-8 output, exit codes.
#include <fcntl.h>

#include "platform/date_time.h"
#include "tests/cli/run_program.h"
#include "tests/manager/sodrin_fixture.h"
#include "tests/remote/loopback.h"
#include "tests/remote/terminal_process.h"
#include "tools/cli/arguments.h"
#include "version/version.h"

namespace cli_test {
namespace {

using ledgix_test::binDir;
using ledgix_test::SodrinTest;

class LedgixCliTest : public SodrinTest {
  protected:
    // Puts the CLI binary and --dir pointing at the fixture's directory in front of every command,
    // so each run uses the fixture's configuration and emulator.
    Outcome cli(std::vector<std::string> args) {
        args.insert(args.begin(), {binDir() + "/ledgix-cli", "--dir", dir.dir()});
        return runProgram(args);
    }
};

TEST_F(LedgixCliTest, PrintsTheSampleReceipt) {
    // Besides printing, the test checks the exact stdout text, several item lines on the
    // emulator's paper, and that last-receipt then reports 1.
    Outcome r = cli({"receipt", std::string(LEDGIX_SOURCE_DIR) + "/tools/cli/sample-receipt.ini",
                     "--check-date"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "receipt printed\n");
    ASSERT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
    for (const char* text : {"Chleb żytni", "Masło ekstra", "Jabłka Ligol", "Anna Wiśniewska"})
        EXPECT_NE(emulator->paper().find(text), std::string::npos) << text;
    r = cli({"last-receipt"});
    EXPECT_EQ(r.out, "last receipt: 1\n");
}

// Editors on Windows often save UTF-8 with a byte-order mark before the first
// section header; the header must still be read as one.
TEST_F(LedgixCliTest, ReceiptFileWithAByteOrderMarkPrints) {
    std::string receipt =
        ledgix_test::readFile(std::string(LEDGIX_SOURCE_DIR) + "/tools/cli/sample-receipt.ini");
    // Drops everything before the first section header, so the mark ends up directly in front of
    // it.
    receipt.erase(0, receipt.find("[NAGLOWEK]"));
    ledgix_test::writeFile(dir / "bom.ini", "\xEF\xBB\xBF" + receipt);
    Outcome r = cli({"receipt", (dir / "bom.ini").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(emulator->waitForPaper("Anna Wiśniewska"));
}

TEST_F(LedgixCliTest, QueriesPrintTheirValuesInUtf8) {
    Outcome r = cli({"version"});
    EXPECT_EQ(r.exitCode, 0);
    // rfind(prefix, 0) == 0 is a prefix test on the output.
    EXPECT_EQ(r.out.rfind("type: POSNET THERMAL\nversion: ", 0), 0u) << r.out;
    r = cli({"vat-rates"});
    EXPECT_EQ(r.exitCode, 0);
    // The printer's 100 is the tax-exempt rate, 101 a rate not in use.
    EXPECT_NE(r.out.find("A: 23.00 %\nB: 8.00 %\nC: 5.00 %\nD: 0.00 %\nE: not used\n"
                         "F: not used\nG: exempt\n"),
              std::string::npos)
        << r.out;
    r = cli({"error-text", "116"});
    // The text for code 116 is compared exactly, including its line breaks.
    EXPECT_EQ(r.out,
              "Kod błędu: 116.  Wystąpiła różnica pomiędzy datą ustawioną w komputerze,\n"
              "a datą ustawioną w drukarce fiskalnej.\n"
              "Paragon nie zostanie wydrukowany. Proszę skorygować datę.\n");
    // A non-ASCII argument and an amount written with a decimal comma must both succeed.
    r = cli({"display", "Zażółć gęślą"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = cli({"cash-in", "100,50"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(LedgixCliTest, FailureExitsWithTheResultCodeAndItsText) {
    // With the emulator silenced, the result 101 becomes both the exit code and part of stderr.
    // With the ini file removed, the result is 201 together with its text.
    emulator->fault("silent");
    Outcome r = cli({"clock"});
    EXPECT_EQ(r.exitCode, 101);
    EXPECT_NE(r.err.find("error 101: Kod błędu: 101.  TIMEOUT"), std::string::npos) << r.err;
    std::filesystem::remove(dir / "ledgix.ini");
    r = cli({"clock"});
    EXPECT_EQ(r.exitCode, 201);
    EXPECT_NE(r.err.find("Brak pliku konfiguracyjnego ledgix.ini"), std::string::npos) << r.err;
}

TEST_F(LedgixCliTest, EveryCommandHasItsHelpAndWrongUseExitsWith64) {
    // Every command answers --help with exit 0 and a usage text that names it. An unknown command,
    // a missing argument and a non-numeric amount all exit with 64.
    for (const char* command :
         {"receipt", "cancel", "daily-report", "cash-in", "cash-out", "login", "logout",
          "vat-rates", "set-vat-rates", "clock", "version", "unique-number", "last-receipt",
          "status", "display", "display-amount", "drawer", "daily-totals", "error-text"}) {
        SCOPED_TRACE(command);
        Outcome r = runProgram({binDir() + "/ledgix-cli", command, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.rfind("usage: ledgix-cli", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(command), std::string::npos);
    }
    EXPECT_EQ(runProgram({binDir() + "/ledgix-cli", "--help"}).exitCode, 0);
    EXPECT_EQ(runProgram({binDir() + "/ledgix-cli", "no-such-command"}).exitCode, 64);
    EXPECT_EQ(runProgram({binDir() + "/ledgix-cli", "cash-in"}).exitCode, 64);
    EXPECT_EQ(cli({"cash-in", "lots"}).exitCode, 64);
}

// Without --dir the driver directory is $LEDGIX_DIR; --dir still wins.
TEST_F(LedgixCliTest, LedgixDirNamesTheDriverDirectory) {
    // The variable is set only in the child process's environment.
    const std::vector<std::string> env = {"LEDGIX_DIR=" + dir.dir()};
    Outcome r = runProgram({binDir() + "/ledgix-cli", "unique-number"}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("unique number: ", 0), 0u) << r.out;
    // This directory has no ini file, so the 201 shows that --dir overrides LEDGIX_DIR.
    ledgix_test::TempDir empty;
    r = runProgram({binDir() + "/ledgix-cli", "--dir", empty.dir(), "unique-number"}, env);
    EXPECT_EQ(r.exitCode, 201) << r.err;
}

TEST_F(LedgixCliTest, JsonGivesTheResultItsTextAndTheCommandsValues) {
    Outcome r = cli({"--json", "vat-rates"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Unused rates appear as null, the exempt rate as a string, and a successful result has an
    // empty text.
    EXPECT_EQ(r.out,
              "{\"command\": \"vat-rates\", \"result\": 0, \"text\": \"\", \"values\": {\"A\": 23, "
              "\"B\": 8, \"C\": 5, \"D\": 0, \"E\": null, \"F\": null, \"G\": \"exempt\"}}\n");
    r = cli({"--json", "error-text", "116"});
    // The line break inside the code text appears escaped as \n in the JSON.
    EXPECT_NE(r.out.find("\"code\": 116, \"code_text\": \"Kod błędu: 116.  Wystąpiła różnica "
                         "pomiędzy datą ustawioną w komputerze,\\na datą"),
              std::string::npos)
        << r.out;
    emulator->fault("silent");
    r = cli({"--json", "clock"});
    EXPECT_EQ(r.exitCode, 101);
    EXPECT_EQ(r.out.rfind("{\"command\": \"clock\", \"result\": 101, \"text\": \"Kod błędu: 101.  "
                          "TIMEOUT",
                          0),
              0u)
        << r.out;
    // The last 14 characters are "values": {}} and the newline, so a failed command still ends
    // with an empty values object.
    EXPECT_EQ(r.out.substr(r.out.size() - 14), "\"values\": {}}\n") << r.out;
}

TEST(LedgixCliVersionTest, ShowsItsOwnVersionAndThatOfTheLibraryItLoaded) {
    ledgix_test::TempDir dir;
    const auto copy = dir / "ledgix.so";
    // A copy under another path shows that --library, given as a separate argument or with =,
    // loads that file, and that the output names the canonical path of the library actually
    // loaded.
    std::filesystem::copy_file(binDir() + "/ledgix.so", copy);
    for (const auto& [args, library] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--version"}, binDir() + "/ledgix.so"},
             {{"--library", copy.string(), "--version"}, copy.string()},
             {{"--library=" + copy.string(), "--version"}, copy.string()}}) {
        std::vector<std::string> command = {binDir() + "/ledgix-cli"};
        command.insert(command.end(), args.begin(), args.end());
        Outcome r = runProgram(command);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "ledgix-cli " LEDGIX_VERSION "\nledgix.so " LEDGIX_VERSION " (" +
                             std::filesystem::canonical(library).string() + ")\n");
    }
}

TEST_F(LedgixCliTest, PrintsThroughATerminal) {
    const std::string address = remote_test::testAddress();
    // A terminal process serves the fixture's directory on a test address, and the CLI connects to
    // it with --terminal.
    remote_test::TerminalProcess terminal(address, {"--dir", dir.dir(), "--listen", address});
    Outcome r = cli({"--terminal", address, "receipt",
                     std::string(LEDGIX_SOURCE_DIR) + "/tools/cli/sample-receipt.ini"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(emulator->waitForPaper("Chleb żytni"));
    r = cli({"--terminal", address, "unique-number"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("unique number: ", 0), 0u) << r.out;
    // Entry points the manager does not forward cannot reach the terminal.
    r = cli({"--terminal", address, "cash-in", "10"});
    // Forwarding is refused with result 200 and a stderr text.
    EXPECT_EQ(r.exitCode, 200);
    EXPECT_NE(r.err.find("not available through a terminal"), std::string::npos) << r.err;
}

TEST_F(LedgixCliTest, GivesUpOnATerminalThatNeverAnswers) {
    // A terminal that takes the connection and never answers: the console
    // answers the keep-waiting prompt with its default, so only the bound
    // ends the wait.
    const std::string address = remote_test::testAddress();
    // A bare listening socket that nothing ever reads from or answers on.
    const int listener = remote_test::listenOn(address);
    ASSERT_GE(listener, 0);
    // --wait 2 bounds the wait: exit 101, a message naming the 2 s, and nothing on stdout.
    Outcome r = cli({"--terminal", address, "--wait", "2", "unique-number"});
    EXPECT_EQ(r.exitCode, 101) << r.err;
    EXPECT_NE(r.err.find("no answer from the terminal within 2 s"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // --json still prints its one object, with the code it exits with.
    r = cli({"--terminal", address, "--wait", "1", "--json", "unique-number"});
    ::close(listener);
    EXPECT_EQ(r.exitCode, 101) << r.err;
    EXPECT_EQ(r.out.rfind("{\"command\": \"unique-number\", \"result\": 101, \"text\": \"Kod b", 0),
              0u)
        << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    // A non-numeric --wait is a usage error.
    EXPECT_EQ(cli({"--wait", "soon", "version"}).exitCode, 64);
}

TEST(LedgixCliArgumentsTest, ExitCodeIsTheResultClampedInto1To255) {
    // Zero stays 0; values from 1 to 255 stay as they are; anything above becomes 255 and any
    // negative value becomes 1, so a failure never exits with 0.
    EXPECT_EQ(cli::exitCodeOf(0), 0);
    EXPECT_EQ(cli::exitCodeOf(116), 116);
    EXPECT_EQ(cli::exitCodeOf(255), 255);
    EXPECT_EQ(cli::exitCodeOf(1032), 255);
    EXPECT_EQ(cli::exitCodeOf(-1), 1);
    EXPECT_EQ(cli::exitCodeOf(-400), 1);
}

TEST(LedgixCliArgumentsTest, DatesAndAmounts) {
    // Dates are accepted as a plain date, with HH:MM after a space, or with seconds after a 'T'.
    // Impossible days, hour 25 and the day-first dotted form are rejected. Amounts take a comma or
    // a dot, and trailing text is rejected.
    EXPECT_EQ(cli::parseDate("2024-05-06"), platform::encodeDate(2024, 5, 6));
    platform::CivilDateTime t{2024, 5, 6, 14, 30, 0, 0};
    EXPECT_EQ(cli::parseDate("2024-05-06 14:30"), platform::encodeDateTime(t));
    t.second = 15;
    EXPECT_EQ(cli::parseDate("2024-05-06T14:30:15"), platform::encodeDateTime(t));
    EXPECT_EQ(cli::parseDate("2024-02-30"), std::nullopt);
    EXPECT_EQ(cli::parseDate("2024-05-06 25:00"), std::nullopt);
    EXPECT_EQ(cli::parseDate("06.05.2024"), std::nullopt);
    EXPECT_EQ(cli::parseAmount("12,50"), 12.5);
    EXPECT_EQ(cli::parseAmount("12.50"), 12.5);
    EXPECT_EQ(cli::parseAmount("12x"), std::nullopt);
}

}  // namespace
}  // namespace cli_test
