// The main routine and the run: what is read, written, printed and logged.
#include <gtest/gtest.h>

#include "run_fixture.h"

namespace dornval::test {
namespace {

// Every run prints these two lines first and kClosing's two lines last. console builds the whole
// expected output around the lines a test expects in between.
const std::vector<std::string> kOpening = {"Automatyczny eksport zostal uruchomiony.",
                                           "Prosze czekac..."};
const std::vector<std::string> kClosing = {"Automatyczny eksport został zakonczony.",
                                           "Mozna zakonczyc dzialanie aplikacji."};

std::vector<std::string> console(std::vector<std::string> middle) {
    std::vector<std::string> lines = kOpening;
    lines.insert(lines.end(), middle.begin(), middle.end());
    lines.insert(lines.end(), kClosing.begin(), kClosing.end());
    return lines;
}

using ExporterMainRoutine = ExporterRun;

// With no arguments the program only prints: it creates no serwery.ini and writes neither the log
// nor any trace.
TEST_F(ExporterMainRoutine, WithoutArgumentsPrintsFourLinesAndTouchesNothing) {
    run({});
    EXPECT_EQ(outLines(), console({}));
    EXPECT_FALSE(fs::exists(ini()));
    EXPECT_FALSE(fs::exists(logFile()));
    EXPECT_TRUE(traceLines().empty());
}

// An argument that is not a switch still reads serwery.ini, makes the server's working folder and
// writes the file back with KorektaDatyKoncowej=-1. It still starts no task and logs nothing.
TEST_F(ExporterMainRoutine, NonSwitchArgumentRewritesTheFileAndRunsNoTask) {
    writeIni(serverSection("s1", "srv", "db"));
    run({"cokolwiek"});
    EXPECT_EQ(outLines(), console({}));
    EXPECT_TRUE(fs::is_directory(work("praca-s1")));
    EXPECT_NE(readFile(ini()).find("KorektaDatyKoncowej=-1\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(logFile()));
    EXPECT_TRUE(traceLines().empty());
}

// Read rights for group and others bring a warning on standard error, and the permissions stay as
// they were.
TEST_F(ExporterMainRoutine, AFileOthersCanReadIsKeptButWarnedAbout) {
    writeIni(serverSection("s1", "srv", "db"));
    fs::permissions(ini(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    run({"x"});
    EXPECT_NE(err_.str().find("serwery.ini z hasłami mogą czytać inni użytkownicy"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(fs::status(ini()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// s2 names only Serwer and OstatniEksport, and the configuration is refused as a whole. The old
// log line stays, one stamped line naming s2 follows, and no task runs despite /EK and /RD.
TEST_F(ExporterMainRoutine, InvalidConfigurationLogsOneLineAndRunsNoTask) {
    writeIni({"[s1]", "Serwer=srv", "Baza=db", "KatalogRoboczy=" + work("w"),
              "OstatniEksport=2024.01.01", "[s2]", "Serwer=srv", "OstatniEksport=2024.01.01"});
    writeFile(logFile(), "poprzedni\r\n");
    run({"/EK", "/RD"});
    EXPECT_EQ(outLines(), console({}));
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"poprzedni", stamped(cp("Błędne dane dla serwera: s2"))}));
    EXPECT_TRUE(traceLines().empty());
}

// A task runs only when its switch is given and the server enables it. Export is off for s1, so of
// /EK and /QVX only the QVX sync runs, and it prints OK.
TEST_F(ExporterMainRoutine, TasksRunWhenBothTheSwitchAndTheServerSwitchAreOn) {
    std::vector<std::string> servers = serverSection("s1", "srv1", "db1");
    servers[7] = "EksportDoMarvento=0";  // export off for s1
    writeIni(servers);
    run({"/EK", "/QVX"});
    EXPECT_EQ(logLines(), (std::vector<std::string>{stamped("[srv1].[db1] Synchronizacja z QVX: "),
                                                    plain("Status: tak")}));
    EXPECT_EQ(outLines(), console({"OK"}));
}

// The switches come in one order, yet each server runs its tasks in a fixed order: export, sales
// exchange, daily report, QVX. Each server finishes before the next one starts.
TEST_F(ExporterMainRoutine, TasksOfEachServerRunInTheirOrder) {
    std::vector<std::string> servers = serverSection("s1", "srv1", "db1");
    std::vector<std::string> second = serverSection("s2", "srv2", "db2");
    servers.insert(servers.end(), second.begin(), second.end());
    writeIni(servers);
    writeScript({"[*]", "Rok=2024", "Miesiac=4"});
    run({"/QVX", "/RD", "/WDS", "/EK"});
    std::vector<std::string> heads;
    for (const std::string& line : logLines())
        if (line.rfind(kStamp, 0) == 0) heads.push_back(line.substr(21));
    EXPECT_EQ(heads, (std::vector<std::string>{
                         cp("[srv1].[db1] Eksport do Marvento: dane bieżące"),
                         cp("[srv1].[db1] Wymiana danych sprzedażowych: "),
                         "[srv1].[db1] Raport dzienny: ",
                         "[srv1].[db1] Synchronizacja z QVX: ",
                         cp("[srv2].[db2] Eksport do Marvento: dane bieżące"),
                         cp("[srv2].[db2] Wymiana danych sprzedażowych: "),
                         "[srv2].[db2] Raport dzienny: ",
                         "[srv2].[db2] Synchronizacja z QVX: ",
                     }));
}

// The script makes Brondel's Finish fail for db1 only, and that failure stops the whole run, so s2
// is never touched.
TEST_F(ExporterMainRoutine, AFailedReleaseEndsTheRunWithOneLogLine) {
    std::vector<std::string> servers = serverSection("s1", "srv1", "db1");
    std::vector<std::string> second = serverSection("s2", "srv2", "db2");
    servers.insert(servers.end(), second.begin(), second.end());
    writeIni(servers);
    writeScript({"[*]", "Rok=2024", "Miesiac=4", "[db1]", "Blad.Brondel.Finish=Serwer zajety"});
    run({"/WDS"});
    // The task's block once, the error once; the second server is not reached.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{stamped(cp("[srv1].[db1] Wymiana danych sprzedażowych: ")),
                                        plain("Wymieniono dane: tak"), stamped("Serwer zajety")}));
    EXPECT_FALSE(traced("Selvane.SetDatabaseName db2"));
    // The objects are released all the same.
    EXPECT_TRUE(traced("Brondel.Release"));
    EXPECT_TRUE(traced("Selvane.Release"));
}

// All four tasks run with a mail password in serwery.ini and a database password in the script.
// Neither may appear on the console, in the log, in the trace or in the UI log.
TEST_F(ExporterMainRoutine, PasswordsAppearNowhere) {
    writeIni(serverSection("s1", "srv1", "db1"), "127.0.0.1:1",
             {"Uwierzytelnianie=1", "Uzytkownik=poczta", "Haslo=Poczta#Haslo2"});
    writeScript({"[*]", "Rok=2024", "Miesiac=4", "Haslo=Tajne#Haslo1", "Eksport1.Pliki=a.txt"});
    run({"/EK", "/RD", "/WDS", "/QVX"});
    // The right password reached the configuration server: the login worked.
    EXPECT_TRUE(traced("Selvane.Login -> 1"));
    for (const std::string& text : {out_.str(), err_.str(), readFile(logFile()),
                                    readFile(dir_ / "trace.txt"), readFile(dir_ / "ui.log")})
        for (const char* password : {"Poczta#Haslo2", "Tajne#Haslo1"})
            EXPECT_EQ(text.find(password), std::string::npos) << text;
}

}  // namespace
}  // namespace dornval::test

namespace dornval::test {
namespace {

// The directory of serwery.ini and the log: --dir, else DORNVAL_DIR (an empty
// value is no choice), else the program's own, which is not changed into.
TEST(ExporterContext, TheDirectoryIsChosenByDirOrANonEmptyDornvalDir) {
    // The test changes the process environment, so the old DORNVAL_DIR is saved here and put back
    // at the end.
    const char* saved = std::getenv("DORNVAL_DIR");
    const std::optional<std::string> before =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        std::optional<std::string> option, variable;
        bool chosen;
        std::string directory;  // "" for the program's own
    } cases[] = {
        {"/srv/a", "/srv/b", true, "/srv/a"},
        {std::nullopt, "/srv/b", true, "/srv/b"},
        {std::nullopt, "", false, ""},
        {std::nullopt, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable.value_or("(unset)"));
        if (c.variable)
            setenv("DORNVAL_DIR", c.variable->c_str(), 1);
        else
            unsetenv("DORNVAL_DIR");
        ProgramOptions options;
        if (c.option) options.directory = *c.option;
        std::ostringstream out, err;
        const ProgramContext context = processContext(options, out, err);
        EXPECT_EQ(context.directoryChosen, c.chosen);
        // The program's own directory depends on where the test binary lies, so only a chosen
        // directory is compared.
        if (!c.directory.empty()) {
            EXPECT_EQ(context.programDirectory, c.directory);
        }
    }
    if (before)
        setenv("DORNVAL_DIR", before->c_str(), 1);
    else
        unsetenv("DORNVAL_DIR");
}

}  // namespace
}  // namespace dornval::test
