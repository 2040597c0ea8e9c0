// Each task's paths through the test servers: log blocks, console, ini state
// and the calls the servers saw.
#include <gtest/gtest.h>

#include "run_fixture.h"

namespace dornval::test {
namespace {

using Lines = std::vector<std::string>;

// Adds to ExporterRun a one-server run, a trimmed console view, a reader of saved ini values, and
// the export server's calls.
class ExporterTasks : public ExporterRun {
  protected:
    // One server "s1" = [srv].[db] with every task on; runs with `arguments`.
    void runOne(const std::vector<std::string>& arguments, const Lines& script,
                const std::string& zamknietyMiesiac = "") {
        // Each call rewrites serwery.ini, discarding any state an earlier run in the same test
        // saved.
        writeIni(serverSection("s1", "srv", "db", zamknietyMiesiac));
        // Rok and Miesiac are repeated because writeScript replaces the whole file, including
        // SetUp's default.
        Lines lines = {"[*]", "Rok=2024", "Miesiac=4"};
        lines.insert(lines.end(), script.begin(), script.end());
        writeScript(lines);
        run(arguments);
    }
    // The console lines between the opening and the closing two.
    Lines taskOutput() const {
        Lines lines = outLines();
        // Drops the first two and last two console lines, so the run must have printed at least
        // four.
        return Lines(lines.begin() + 2, lines.end() - 2);
    }
    std::string iniValue(const std::string& key) const {
        std::string text = readFile(ini());
        // Searching with a leading CR LF anchors the key at a line start, so "Baza" cannot match
        // inside a longer key. A key on the file's first line is never found, but that line is the
        // section header.
        size_t at = text.find("\r\n" + key + "=");
        if (at == std::string::npos) return "<missing>";
        // Skips the CR LF (2), the key and the '=' (1). For "OstatniEksport", the value starts 17
        // bytes past the match.
        at += key.size() + 3;
        // With no CR LF after the value, find gives npos and substr takes the rest of the text.
        return text.substr(at, text.find("\r\n", at) - at);
    }
    Lines exportCalls() const {
        Lines calls;
        for (const std::string& line : traceLines())
            if (line.rfind("Vostrel.Export ", 0) == 0) calls.push_back(line.substr(15));
        return calls;
    }
};

// Log files hold Windows-1250 bytes, so expected log lines go through cp. Console lines are
// compared as written.
const std::string kCurrent = cp("[srv].[db] Eksport do Marvento: dane bieżące");
const std::string kMonthly = cp("[srv].[db] Eksport do Marvento: dane miesięczne");

TEST_F(ExporterTasks, ExportSavesTheNewStateAndLogsItsSummary) {
    runOne({"/EK"}, {"Eksport1.DataDo=2024.05.05", "Eksport1.Pliki=a.txt,b.txt"});
    // The one call starts at 2024.04.10, the day after the section's OstatniEksport of 2024.04.09.
    // The script's DataDo becomes the new OstatniEksport, and the empty ZamknietyMiesiac becomes
    // the script's Rok.Miesiac.
    EXPECT_EQ(exportCalls(), Lines{"2024.04.10 0 44"});
    EXPECT_EQ(iniValue("OstatniEksport"), "2024.05.05");
    EXPECT_EQ(iniValue("ZamknietyMiesiac"), "2024.04");
    EXPECT_EQ(logLines(), (Lines{stamped(kCurrent), plain("Eksportowano: tak"),
                                 plain(cp("Były pliki:   tak")), plain(cp("Wysłano:      nie"))}));
    EXPECT_EQ(taskOutput(), Lines{"[srv].[db] Eksport do Marvento: dane biezace... OK"});
    // Files the script lists appear in the section's KatalogRoboczy.
    EXPECT_TRUE(fs::exists(work("praca-s1") + "a.txt"));
    EXPECT_TRUE(traced("Vostrel.SetWorkingDirectory " + work("praca-s1")));
    EXPECT_TRUE(traced("Vostrel.SetEndDateCorrection -1"));
    EXPECT_TRUE(traced("Selvane.AddLibrary Vostrel.dll"));
}

TEST_F(ExporterTasks, ExportWithoutFilesSendsNoMail) {
    runOne({"/EK"}, {});
    EXPECT_EQ(logLines(), (Lines{stamped(kCurrent), plain("Eksportowano: tak"),
                                 plain(cp("Były pliki:   nie")), plain(cp("Wysłano:      nie"))}));
    EXPECT_FALSE(traced("Selvane.GetParameter IDENTYFIKATOR_WLASCICIELA"));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ExporterTasks, MonthlyExportFollowsTheClosedMonth) {
    struct Case {
        std::string closed;
        int year, month;
        Lines calls;
        std::string closedAfter;
    };
    // Columns are: the stored month, the script's Rok and Miesiac, the expected export calls, and
    // the stored month afterwards. When the stored month is earlier, a second call covers that
    // month from its first to its last day (2024.02 ends on the 29th), and the script's month is
    // stored. An equal month or text that is not a month gives only the current call and is left
    // as it was. An empty one gives only the current call but has the script's month stored.
    const Case cases[] = {
        {"", 2024, 4, {"2024.04.10 0 44"}, "2024.04"},
        {"2024.03", 2024, 4, {"2024.04.10 0 44", "2024.03.01 2024.03.31 44"}, "2024.04"},
        {"2023.12", 2024, 1, {"2024.04.10 0 44", "2023.12.01 2023.12.31 44"}, "2024.01"},
        {"2024.02", 2024, 3, {"2024.04.10 0 44", "2024.02.01 2024.02.29 44"}, "2024.03"},
        {"abcd.ef", 2024, 4, {"2024.04.10 0 44"}, "abcd.ef"},
        {"2024.04", 2024, 4, {"2024.04.10 0 44"}, "2024.04"},
    };
    for (const Case& c : cases) {
        // Trace and log are removed per row so the checks see only this row's calls and lines.
        fs::remove(dir_ / "trace.txt");
        fs::remove(logFile());
        writeIni(serverSection("s1", "srv", "db", c.closed));
        writeScript({"[*]", "Rok=" + std::to_string(c.year), "Miesiac=" + std::to_string(c.month),
                     "Eksport1.DataDo=2024.04.30"});
        run({"/EK"});
        EXPECT_EQ(exportCalls(), c.calls) << c.closed;
        EXPECT_EQ(iniValue("ZamknietyMiesiac"), c.closedAfter) << c.closed;
        // The monthly export does not move the last exported day.
        EXPECT_EQ(iniValue("OstatniEksport"), "2024.04.30") << c.closed;
        // Only the block heads at the start of the log are compared.
        Lines heads = {stamped(kCurrent)};
        if (c.calls.size() == 2) heads.push_back(stamped(kMonthly));
        Lines log = logLines();
        // The count is cast to a signed type for iterator arithmetic.
        EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<long>(heads.size())), heads)
            << c.closed;
    }
}

TEST_F(ExporterTasks, ExportErrorAbortsWithTheServersTextAndSavesNothing) {
    // Blad=1 makes the first export call fail, with Komunikat as the server's text.
    runOne({"/EK"}, {"Eksport1.Blad=1", "Eksport1.Komunikat=Brak połączenia z centralą",
                     "Eksport1.Pliki=a.txt"});
    EXPECT_EQ(logLines(), (Lines{stamped(kCurrent), stamped(cp("Brak połączenia z centralą")),
                                 stamped(cp("BŁĄD: Operation aborted")), plain("Eksportowano: tak"),
                                 plain(cp("Były pliki:   nie")), plain(cp("Wysłano:      nie"))}));
    EXPECT_EQ(taskOutput(), Lines{"[srv].[db] Eksport do Marvento: dane biezace... BLAD: "
                                  "Operation aborted"});
    // Both keys keep the values serverSection wrote, so the failed export saved nothing.
    EXPECT_EQ(iniValue("OstatniEksport"), "2024.04.09");
    EXPECT_EQ(iniValue("ZamknietyMiesiac"), "");
}

TEST_F(ExporterTasks, MonthlyExportErrorLeavesTheIniFileUntouched) {
    // Eksport2 targets the second export call, the monthly one that the stored 2024.03 triggers.
    runOne({"/EK"},
           {"Eksport1.Pliki=a.txt", "Eksport2.Blad=1", "Eksport2.Komunikat=Miesiac zamkniety"},
           "2024.03");
    EXPECT_EQ(logLines(), (Lines{stamped(kCurrent), stamped(kMonthly), stamped("Miesiac zamkniety"),
                                 stamped(cp("BŁĄD: Operation aborted")), plain("Eksportowano: tak"),
                                 plain(cp("Były pliki:   nie")), plain(cp("Wysłano:      nie"))}));
    EXPECT_EQ(taskOutput(), (Lines{"[srv].[db] Eksport do Marvento: dane biezace... OK",
                                   "[srv].[db] Eksport do Marvento: dane miesieczne... BLAD: "
                                   "Operation aborted"}));
    // Neither value moves, although the current export before the failing monthly call succeeded.
    EXPECT_EQ(iniValue("OstatniEksport"), "2024.04.09");
    EXPECT_EQ(iniValue("ZamknietyMiesiac"), "2024.03");
}

TEST_F(ExporterTasks, RefusedLoginLogsOnlyTheErrorAndTheSummary) {
    const std::string message = cp("Logowanie zakończyło się niepowodzeniem.");
    struct Case {
        std::string argument;
        Lines script;
        Lines block;
    };
    // The first row refuses every login. The second refuses only because the script's Haslo
    // differs from the section's.
    const Case cases[] = {
        {"/EK",
         {"Logowanie=0"},
         {stamped(cp("BŁĄD: ") + message), plain("Eksportowano: nie"),
          plain(cp("Były pliki:   nie")), plain(cp("Wysłano:      nie"))}},
        {"/EK",  // the wrong password
         {"Haslo=inne"},
         {stamped(cp("BŁĄD: ") + message), plain("Eksportowano: nie"),
          plain(cp("Były pliki:   nie")), plain(cp("Wysłano:      nie"))}},
        {"/RD",
         {"Logowanie=0"},
         {stamped("[srv].[db] Raport dzienny: "), stamped(cp("BŁĄD: ") + message),
          plain("Stworzono raport:       nie"), plain(cp("Raport dzienny wysłany: nie"))}},
        {"/WDS", {"Logowanie=0"}, {stamped(cp("BŁĄD: ") + message), plain("Wymieniono dane: nie")}},
        {"/QVX", {"Logowanie=0"}, {stamped(cp("BŁĄD: ") + message), plain("Status: nie")}},
    };
    for (const Case& c : cases) {
        fs::remove(logFile());
        fs::remove(dir_ / "trace.txt");
        // Clears the console buffer so taskOutput sees only this row's lines.
        out_.str("");
        runOne({c.argument}, c.script);
        EXPECT_EQ(logLines(), c.block) << c.argument;
        EXPECT_EQ(taskOutput(), Lines{"BLAD: Logowanie zakończyło się niepowodzeniem."})
            << c.argument;
        // Logged out and released all the same; no task server was created.
        Lines trace = traceLines();
        // The last five trace lines; the run must have traced at least five.
        EXPECT_EQ(Lines(trace.end() - 5, trace.end()),
                  (Lines{"Selvane.Logout", "Selvane.SetApplication none",
                         "Selvane.UnregisterServer Selvane", "Selvane.Finish", "Selvane.Release"}))
            << c.argument;
        // Every traced ".Create" must be Selvane's, so no other server object was made.
        for (const std::string& line : trace)
            if (line.size() > 7 && line.substr(line.size() - 7) == ".Create") {
                EXPECT_EQ(line, "Selvane.Create");
            }
    }
    // Checked once after all rows: no refused run moved the saved export day.
    EXPECT_EQ(iniValue("OstatniEksport"), "2024.04.09");
}

TEST_F(ExporterTasks, ConfigurationServerThatCannotBeCreatedIsShownAndSkipsTheReleases) {
    struct Case {
        Lines script;
        std::string message;
    };
    // NieTworz refuses to create the named server, and a Blad.<server>.<method> key makes that
    // call fail with the given text. Both fail the first server.
    const Case cases[] = {
        {{"NieTworz=Selvane"}, "Klasa nie jest zarejestrowana"},
        {{"Blad.Selvane.SetConnection=Brak sterownika bazy"}, "Brak sterownika bazy"},
    };
    for (const Case& c : cases) {
        fs::remove(logFile());
        fs::remove(dir_ / "trace.txt");
        fs::remove(dir_ / "ui.log");
        out_.str("");
        runOne({"/EK"}, c.script);
        EXPECT_EQ(logLines(),
                  (Lines{stamped(cp("BŁĄD: ") + c.message), plain("Eksportowano: nie"),
                         plain(cp("Były pliki:   nie")), plain(cp("Wysłano:      nie"))}));
        EXPECT_EQ(taskOutput(), Lines{"BLAD: " + c.message});
        // The console UI writes its message boxes to ui.log, as LEDGIX_UI_LOG from SetUp directs.
        std::string box = readFile(dir_ / "ui.log");
        EXPECT_NE(box.find("\"kind\": \"error\""), std::string::npos) << box;
        EXPECT_NE(box.find("Wystąpił błąd podczas inicjalizacji biblioteki Selvane.dll."),
                  std::string::npos)
            << box;
        // With the server never set up, neither Logout nor Finish is traced.
        EXPECT_FALSE(traced("Selvane.Logout"));
        EXPECT_FALSE(traced("Selvane.Finish"));
    }
}

TEST_F(ExporterTasks, MissingServerLibraryFailsTheTaskWithTheLoadersText) {
    writeIni(serverSection("s1", "srv", "db"));
    // A context of its own with a plugin directory that does not exist. It sets no clock, so the
    // log's first line is searched rather than compared with a stamp.
    ProgramContext context;
    context.programDirectory = dir_.path();
    context.pluginDirectory = dir_ / "brak";
    context.out = &out_;
    context.err = &err_;
    runDornval({"/QVX"}, context);
    Lines log = logLines();
    ASSERT_EQ(log.size(), 2u);
    // The error text must contain the full path of the library the loader looked for.
    EXPECT_NE(log[0].find(cp("BŁĄD: ") + (dir_ / "brak" / "Selvane.so").string()),
              std::string::npos)
        << log[0];
    EXPECT_EQ(log[1], plain("Status: nie"));
}

TEST_F(ExporterTasks, TaskServerThatCannotBeCreatedGivesTheKindTwoMessage) {
    struct Case {
        std::string argument, refused, named;
        Lines summary;
    };
    const Case cases[] = {
        {"/EK",
         "Vostrel",
         "Vos_trel.dll",
         {plain("Eksportowano: nie"), plain(cp("Były pliki:   nie")),
          plain(cp("Wysłano:      nie"))}},
        {"/WDS", "Brondel", "Brondel.dll", {plain("Wymieniono dane: nie")}},
        {"/RD",
         "Quillet",
         "Quillet.dll",
         {plain("Stworzono raport:       nie"), plain(cp("Raport dzienny wysłany: nie"))}},
        {"/RD",
         "Quillet2",
         "Quillet2.dll",
         {plain("Stworzono raport:       nie"), plain(cp("Raport dzienny wysłany: nie"))}},
        {"/QVX", "Tarmest", "Tarmest.dll", {plain("Status: nie")}},
    };
    for (const Case& c : cases) {
        fs::remove(logFile());
        out_.str("");
        // Refuses the row's server. The expected message names the library given in the row, as it
        // stands.
        runOne({c.argument}, {"NieTworz=" + c.refused});
        std::string message =
            "Biblioteka " + c.named + " nie jest zarejestrowana.\nKlasa nie jest zarejestrowana";
        std::string log = readFile(logFile());
        // Searches the raw CR LF log, so the error line must be directly followed by that task's
        // summary lines.
        EXPECT_NE(log.find(stamped(cp("BŁĄD: ") + message) + "\r\n" + crlf(c.summary)),
                  std::string::npos)
            << log;
        // The console ends the message with LF only.
        EXPECT_NE(out_.str().find("BLAD: " + message + "\n"), std::string::npos) << out_.str();
    }
}

TEST_F(ExporterTasks, SecondReportServerNeedsTheReportServerRegistered) {
    // With NieZapamietuj set for Quillet, Quillet2 fails with a two-line message, gets no report
    // context, and is still released.
    runOne({"/RD"}, {"NieZapamietuj=Quillet"});
    EXPECT_NE(readFile(logFile()).find(stamped(cp("BŁĄD: Biblioteka Quillet2.dll nie jest "
                                                  "zarejestrowana.\nBiblioteka Quillet nie jest "
                                                  "zainicjowana"))),
              std::string::npos)
        << readFile(logFile());
    EXPECT_FALSE(traced("Quillet2.SetReportContext 77"));
    EXPECT_TRUE(traced("Quillet2.Release"));
}

TEST_F(ExporterTasks, DailyReportPassesOptionsAndWritesTheReportFile) {
    // The script's backslash-n pair becomes a line break, which the report file holds as CR LF in
    // Windows-1250.
    runOne({"/RD"}, {"KontekstRaportu=1234", "RaportTekst=Utarg dzienny\\nZażółć: 12,50"});
    EXPECT_TRUE(traced("Quillet2.SetReportContext 1234"));
    // The configured AC is filled to nine letters with B, followed by the fixed clock's moment.
    EXPECT_TRUE(traced("Quillet2.CreateDailyReport ACBBBBBBB 2024.05.06 10:20:30"));
    EXPECT_TRUE(traced("Selvane.AddLibrary Quillet.dll"));
    EXPECT_TRUE(traced("Selvane.AddLibrary Quillet2.dll"));
    EXPECT_EQ(readFile(work("praca-s1") + "RaportDzienny.txt"),
              cp("Utarg dzienny\r\nZażółć: 12,50"));
    EXPECT_EQ(logLines(),
              (Lines{stamped("[srv].[db] Raport dzienny: "), plain("Stworzono raport:       tak"),
                     plain(cp("Raport dzienny wysłany: nie"))}));
    EXPECT_EQ(taskOutput(), Lines{"OK"});
    // Released in order: report server, second report server, logout, configuration.
    Lines trace = traceLines();
    // The last 13 trace lines hold the whole release sequence.
    Lines tail(trace.end() - 13, trace.end());
    EXPECT_EQ(tail, (Lines{"Selvane.UnregisterServer Quillet", "Quillet.Finish",
                           "Quillet.SetConfiguration none", "Quillet.Release",
                           "Selvane.UnregisterServer Quillet2", "Quillet2.Finish",
                           "Quillet2.SetConfiguration none", "Quillet2.Release", "Selvane.Logout",
                           "Selvane.SetApplication none", "Selvane.UnregisterServer Selvane",
                           "Selvane.Finish", "Selvane.Release"}))
        << ::testing::PrintToString(trace);
}

TEST_F(ExporterTasks, DailyReportOptionsAreFilledUpToNineLetters) {
    struct Case {
        std::string configured, passed;
    };
    for (const Case& c :
         {Case{"", "BBBBBBBBB"}, Case{"AC", "ACBBBBBBB"}, Case{"ABCDEFGHIJK", "ABCDEFGHIJK"}}) {
        fs::remove(dir_ / "trace.txt");
        // The extra argument replaces the section's RaportDziennyKonfiguracja line.
        writeIni(serverSection("s1", "srv", "db", "", "RaportDziennyKonfiguracja=" + c.configured));
        // Runs with SetUp's default script, since this test writes none.
        run({"/RD"});
        EXPECT_TRUE(traced("Quillet2.CreateDailyReport " + c.passed + " 2024.05.06 10:20:30"))
            << c.configured;
    }
}

TEST_F(ExporterTasks, DailyReportNotCreatedLeavesAnEmptyFileAndSendsNothing) {
    // A report file already in place must be emptied when no report is created.
    fs::create_directories(work("praca-s1"));
    writeFile(fs::path(work("praca-s1")) / "RaportDzienny.txt", "stary raport");
    runOne({"/RD"}, {"RaportSukces=0", "RaportBlad=Brak danych za dzień"});
    const std::string message = cp("Tworzenia raportu dziennego: Brak danych za dzień");
    EXPECT_EQ(
        logLines(),
        (Lines{stamped("[srv].[db] Raport dzienny: "), stamped(cp("BŁĄD: ") + message),
               plain("Stworzono raport:       nie"), plain(cp("Raport dzienny wysłany: nie"))}));
    // The console line keeps the UTF-8 bytes, while its log counterpart above goes through cp.
    EXPECT_EQ(taskOutput(), Lines{"BLAD: Tworzenia raportu dziennego: Brak danych za dzień"});
    EXPECT_EQ(readFile(work("praca-s1") + "RaportDzienny.txt"), "");
}

TEST_F(ExporterTasks, FailedReportCallIsNeverCountedAsCreated) {
    // The server sets its success flag but the call fails: not created.
    runOne({"/RD"}, {"Blad.Quillet2.CreateDailyReport=Serwer raportow zajety"});
    EXPECT_EQ(
        logLines(),
        (Lines{stamped("[srv].[db] Raport dzienny: "), stamped(cp("BŁĄD: Serwer raportow zajety")),
               plain("Stworzono raport:       nie"), plain(cp("Raport dzienny wysłany: nie"))}));
}

TEST_F(ExporterTasks, SalesExchangePathsAndTheirSummary) {
    // An empty script lets the exchange succeed.
    runOne({"/WDS"}, {});
    EXPECT_EQ(logLines(), (Lines{stamped(cp("[srv].[db] Wymiana danych sprzedażowych: ")),
                                 plain("Wymieniono dane: tak")}));
    EXPECT_EQ(taskOutput(), Lines{"OK"});
    EXPECT_TRUE(traced("Selvane.AddLibrary Brondel.dll"));

    fs::remove(logFile());
    out_.str("");
    // WymianaBlad makes the exchange fail with the given text.
    runOne({"/WDS"}, {"WymianaBlad=Magazyn niedostępny"});
    EXPECT_EQ(logLines(),
              (Lines{stamped(cp("[srv].[db] Wymiana danych sprzedażowych: ")),
                     stamped(cp("BŁĄD: Magazyn niedostępny")), plain("Wymieniono dane: nie")}));
    EXPECT_EQ(taskOutput(), Lines{"BLAD: Magazyn niedostępny"});
}

TEST_F(ExporterTasks, QvxSynchronisationReportsTheServersErrorText) {
    runOne({"/QVX"}, {});
    EXPECT_EQ(logLines(),
              (Lines{stamped("[srv].[db] Synchronizacja z QVX: "), plain("Status: tak")}));
    EXPECT_TRUE(traced("Tarmest.SynchronizeQVX 0"));
    EXPECT_TRUE(traced("Selvane.AddLibrary Tarmest.dll"));
    EXPECT_TRUE(traced("Selvane.AddLibrary Plessik.dll"));

    fs::remove(logFile());
    out_.str("");
    runOne({"/QVX"}, {"QVXBlad=Słownik QVX zablokowany"});
    EXPECT_EQ(logLines(),
              (Lines{stamped("[srv].[db] Synchronizacja z QVX: "),
                     stamped(cp("BŁĄD: Słownik QVX zablokowany")), plain("Status: nie")}));
    EXPECT_EQ(taskOutput(), Lines{"BLAD: Słownik QVX zablokowany"});
}

TEST_F(ExporterTasks, EachLogBlockHoldsOnlyItsOwnTasksLines) {
    // The export fails, the daily report still runs, and its block holds only report lines.
    runOne({"/EK", "/RD"}, {"Eksport1.Blad=1", "Eksport1.Komunikat=awaria"});
    EXPECT_EQ(
        logLines(),
        (Lines{stamped(kCurrent), stamped("awaria"), stamped(cp("BŁĄD: Operation aborted")),
               plain("Eksportowano: tak"), plain(cp("Były pliki:   nie")),
               plain(cp("Wysłano:      nie")), stamped("[srv].[db] Raport dzienny: "),
               plain("Stworzono raport:       tak"), plain(cp("Raport dzienny wysłany: nie"))}));
}

}  // namespace
}  // namespace dornval::test
