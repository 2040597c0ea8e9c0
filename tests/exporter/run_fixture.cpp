/*
 * Builds a temporary program directory for each exporter test and runs the main routine inside it.
 * SetUp uses environment variables to point the test servers' script and trace, and the console UI
 * log, at files in that directory, then writes a default script. writeIni and serverSection
 * compose serwery.ini. run calls runDornval with a clock frozen at one moment, so log stamps can
 * be compared exactly. The trace, console and log readers let tests check what a run left behind,
 * and TearDown unsets the path variables again.
 */
#include "run_fixture.h"

#include <cstdlib>

#include "platform/date_time.h"

namespace dornval::test {

void ExporterRun::SetUp() {
    // Overwrite flag 1 replaces any value left by an earlier test, so each test's servers read and
    // write only inside that test's own directory.
    setenv("DORNVAL_TEST_SCRIPT", (dir_ / "script.ini").c_str(), 1);
    setenv("DORNVAL_TEST_TRACE", (dir_ / "trace.txt").c_str(), 1);
    setenv("LEDGIX_UI", "console", 1);
    setenv("LEDGIX_UI_LOG", (dir_ / "ui.log").c_str(), 1);
    // Bounded timeouts keep the mail step from waiting without limit. run copies smtp_ into the
    // context, so a test must change these fields before calling run.
    smtp_.connectTimeoutSeconds = 10;
    smtp_.responseTimeoutSeconds = 20;
    smtp_.totalTimeoutSeconds = 60;
    // Default script. Tests that need other values call writeScript again before run, which
    // replaces the whole file.
    writeScript({"[*]", "Rok=2024", "Miesiac=4"});
}

void ExporterRun::TearDown() {
    // LEDGIX_UI is left set, since SetUp gives it the same value in every test.
    for (const char* name : {"DORNVAL_TEST_SCRIPT", "DORNVAL_TEST_TRACE", "LEDGIX_UI_LOG"})
        unsetenv(name);
}

void ExporterRun::writeIni(const std::vector<std::string>& serverLines,
                           const std::string& mailServer,
                           const std::vector<std::string>& extraMailLines) {
    std::vector<std::string> lines = {"[Konfiguracja]", "SerwerPocztowy=" + mailServer,
                                      "AdresPocztowyOdbiorcy=centrala@example.pl, kopia@example.pl",
                                      "AdresPocztowyNadawcy=sklep@example.pl"};
    // Extra mail lines land in the [Konfiguracja] section, before the first server section header.
    lines.insert(lines.end(), extraMailLines.begin(), extraMailLines.end());
    lines.insert(lines.end(), serverLines.begin(), serverLines.end());
    writeFile(ini(), crlf(lines));
    // The exporter writes its state back into this file, so the owner keeps write permission.
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::owner_write);
}

std::vector<std::string> ExporterRun::serverSection(const std::string& name,
                                                    const std::string& serwer,
                                                    const std::string& baza,
                                                    const std::string& zamknietyMiesiac,
                                                    const std::string& extra) const {
    std::vector<std::string> lines = {"[" + name + "]",
                                      "Serwer=" + serwer,
                                      "Baza=" + baza,
                                      "Uzytkownik=kasjer",
                                      "Haslo=Tajne#Haslo1",
                                      "OstatniEksport=2024.04.09",
                                      "KatalogRoboczy=" + work("praca-" + name),
                                      "EksportDoMarvento=1",
                                      "RaportDzienny=1",
                                      "WymianaDanychSpr=1",
                                      "SynchronizacjaQVX=1",
                                      "ZamknietyMiesiac=" + zamknietyMiesiac,
                                      "RaportDziennyKonfiguracja=AC"};
    if (!extra.empty()) {
        // The key keeps its '=', so extra "Serwer=x" matches the "Serwer=" line but not a longer
        // key that merely starts with "Serwer". For example, "RaportDziennyKonfiguracja=" replaces
        // the AC line with an empty value.
        std::string key = extra.substr(0, extra.find('=') + 1);
        bool replaced = false;
        for (std::string& line : lines)
            if (line.rfind(key, 0) == 0) line = extra, replaced = true;
        // A key that no line has is appended at the end of the section.
        if (!replaced) lines.push_back(extra);
    }
    return lines;
}

void ExporterRun::writeScript(const std::vector<std::string>& lines) {
    writeFile(dir_ / "script.ini", crlf(lines));
}

void ExporterRun::run(const std::vector<std::string>& arguments) {
    ProgramContext context;
    context.programDirectory = dir_.path();
    context.pluginDirectory = LEDGIX_BIN_DIR;
    context.out = &out_;
    context.err = &err_;
    context.smtp = smtp_;
    // The same moment that kStamp spells out, so stamped() matches the log's time prefix.
    platform::CivilDateTime moment{2024, 5, 6, 10, 20, 30, 0};
    context.clock = [moment] { return platform::encodeDateTime(moment); };
    // EXPECT rather than ASSERT, so a test still checks its log and console after a nonzero exit.
    EXPECT_EQ(runDornval(arguments, context), 0);
}

std::vector<std::string> ExporterRun::traceLines() const {
    std::vector<std::string> lines;
    // readFile gives an empty string for a missing trace, so a run with no server calls yields no
    // lines.
    std::istringstream in(readFile(dir_ / "trace.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> ExporterRun::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whole-line equality, so a prefix or substring of a trace line does not count.
bool ExporterRun::traced(const std::string& line) const {
    for (const std::string& l : traceLines())
        if (l == line) return true;
    return false;
}

}  // namespace dornval::test
