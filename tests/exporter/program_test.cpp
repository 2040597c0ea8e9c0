// The dornval program itself, started as a scheduler starts it.
#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace dornval::test {
namespace {

using Lines = std::vector<std::string>;

// Each test runs the built program as a child process from a temporary folder. Its plugins come
// from the build folder, and the test script and trace are set through the environment.
class ExporterProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program works next to itself: a copy in a folder of its own.
        fs::copy_file(fs::path(LEDGIX_BIN_DIR) / "dornval", program());
    }
    fs::path program() const { return dir_ / "dornval"; }
    // A working folder path ends with a slash, the form KatalogRoboczy is given in.
    std::string work(const std::string& name) const { return (dir_ / name).string() + "/"; }
    // LEDGIX_UI, DISPLAY and WAYLAND_DISPLAY are set empty so the program finds no display and
    // runs unattended.
    std::map<std::string, std::string> environment() const {
        return {{"DORNVAL_PLUGIN_DIR", LEDGIX_BIN_DIR},
                {"DORNVAL_TEST_SCRIPT", (dir_ / "script.ini").string()},
                {"DORNVAL_TEST_TRACE", ""},
                {"LEDGIX_UI", ""},
                {"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""}};
    }

    TempDir dir_;
};

// A plain start prints the opening and closing lines, exits with 0, and creates neither
// serwery.ini nor the log.
TEST_F(ExporterProgram, WithoutArgumentsOnlyPrints) {
    ProcessResult result = runProcess(program(), {}, environment());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "Automatyczny eksport zostal uruchomiony.\nProsze czekac...\n"
              "Automatyczny eksport został zakonczony.\nMozna zakonczyc dzialanie aplikacji.\n");
    EXPECT_FALSE(fs::exists(dir_ / "serwery.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "Eksport_Marvento_Auto.log"));
}

// A command line the program does not understand, or one asking for help,
// never starts a run: no opening lines, no serwery.ini, no log.
TEST_F(ExporterProgram, HelpVersionAndUnknownArgumentsNeverStartARun) {
    // out must begin standard output, and err must be found in standard error, where an empty err
    // matches anything. Help wins over switches on either side of it, and every usage error exits
    // with 64.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* out;  // the beginning of standard output
        const char* err;  // found in standard error
    } cases[] = {
        {{"--help"}, 0, "usage: dornval", ""},
        {{"-h", "/EK"}, 0, "usage: dornval", ""},
        {{"/EK", "--help"}, 0, "usage: dornval", ""},
        {{"--version"}, 0, "dornval ", ""},
        {{"cokolwiek"}, 64, "", "dornval: unknown argument cokolwiek\nusage: dornval"},
        {{"/EK", "EK"}, 64, "", "unknown argument EK"},
        {{"/EK1"}, 64, "", "unknown argument /EK1"},
        {{"--no-such-option", "/EK"}, 64, "", "unknown option --no-such-option"},
        {{"/RD", "--dir"}, 64, "", "--dir needs a value"},
        {{"--exit-status=1", "/RD"}, 64, "", "--exit-status takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ProcessResult result = runProcess(program(), c.arguments, environment());
        EXPECT_EQ(result.exitCode, c.exitCode);
        // rfind from position 0 returns 0 only when the output starts with the expected text.
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        // This is checked after each case, because no case may have created the files.
        EXPECT_FALSE(fs::exists(dir_ / "serwery.ini"));
        EXPECT_FALSE(fs::exists(dir_ / "Eksport_Marvento_Auto.log"));
    }
}

// --dir (or DORNVAL_DIR) moves serwery.ini, the log and relative working
// folders away from the program's own directory.
TEST_F(ExporterProgram, DirRunsAgainstAnotherDirectory) {
    // KatalogRoboczy=praca is relative, so the folder must be made inside the chosen directory,
    // not the program's.
    const std::vector<std::string> qvx = {"[Konfiguracja]",
                                          "SerwerPocztowy=127.0.0.1:1",
                                          "AdresPocztowyOdbiorcy=a@b.pl",
                                          "AdresPocztowyNadawcy=c@d.pl",
                                          "[s]",
                                          "Serwer=srv",
                                          "Baza=db",
                                          "KatalogRoboczy=praca",
                                          "OstatniEksport=2024.01.01",
                                          "SynchronizacjaQVX=1"};
    writeFile(dir_ / "script.ini", crlf({"[*]"}));
    // The same directory is chosen once by --dir= and once by DORNVAL_DIR, each time into a fresh
    // folder.
    for (const bool byEnvironment : {false, true}) {
        SCOPED_TRACE(byEnvironment ? "DORNVAL_DIR" : "--dir");
        const fs::path other = dir_ / (byEnvironment ? "env" : "opt");
        fs::create_directory(other);
        writeFile(other / "serwery.ini", crlf(qvx));
        auto env = environment();
        std::vector<std::string> arguments = {"/QVX"};
        if (byEnvironment)
            env["DORNVAL_DIR"] = other.string();
        else
            arguments = {"--dir=" + other.string(), "/QVX"};
        ProcessResult result = runProcess(program(), arguments, env, 60);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::is_directory(other / "praca")) << "relative working folder";
        EXPECT_FALSE(readLines(other / "Eksport_Marvento_Auto.log").empty());
        // The rewritten serwery.ini in the chosen folder shows the configuration was read and
        // saved there.
        EXPECT_NE(readFile(other / "serwery.ini").find("KorektaDatyKoncowej=-1\r\n"),
                  std::string::npos);
        // Nothing may appear next to the program itself.
        EXPECT_FALSE(fs::exists(dir_ / "serwery.ini"));
        EXPECT_FALSE(fs::exists(dir_ / "Eksport_Marvento_Auto.log"));
    }
}

// A failed task is in the log and on standard output; with --exit-status it
// also makes the exit status non-zero, for a scheduler's failure handling.
TEST_F(ExporterProgram, ExitStatusReportsAFailedTaskOnlyWhenAskedTo) {
    // NieTworz=Selvane in the script makes the QVX task fail. The exit status stays 0 unless
    // --exit-status is given, and then it is 1.
    writeFile(
        dir_ / "serwery.ini",
        crlf({"[Konfiguracja]", "SerwerPocztowy=127.0.0.1:1", "AdresPocztowyOdbiorcy=a@b.pl",
              "AdresPocztowyNadawcy=c@d.pl", "[s]", "Serwer=srv", "Baza=db",
              "KatalogRoboczy=" + work("w"), "OstatniEksport=2024.01.01", "SynchronizacjaQVX=1"}));
    writeFile(dir_ / "script.ini", crlf({"[*]", "NieTworz=Selvane"}));
    EXPECT_EQ(runProcess(program(), {"/QVX"}, environment(), 60).exitCode, 0);
    EXPECT_EQ(runProcess(program(), {"--exit-status", "/QVX"}, environment(), 60).exitCode, 1);
    // With the failure gone, --exit-status leaves 0, so the 1 above came from the failed task.
    writeFile(dir_ / "script.ini", crlf({"[*]"}));
    ProcessResult fine = runProcess(program(), {"--exit-status", "/QVX"}, environment(), 60);
    EXPECT_EQ(fine.exitCode, 0) << fine.out;
}

// With no display, the message box text goes to standard error. The failure's line on standard
// output starts with BLAD, and the exit status stays 0.
TEST_F(ExporterProgram, UnattendedMessageBoxGoesToStandardError) {
    writeFile(
        dir_ / "serwery.ini",
        crlf({"[Konfiguracja]", "SerwerPocztowy=127.0.0.1:1", "AdresPocztowyOdbiorcy=a@b.pl",
              "AdresPocztowyNadawcy=c@d.pl", "[s]", "Serwer=srv", "Baza=db",
              "KatalogRoboczy=" + work("w"), "OstatniEksport=2024.01.01", "SynchronizacjaQVX=1"}));
    writeFile(dir_ / "script.ini", crlf({"[*]", "NieTworz=Selvane"}));
    ProcessResult result = runProcess(program(), {"/QVX"}, environment(), 60);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("Wystąpił błąd podczas inicjalizacji biblioteki Selvane.dll."),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("BLAD: Klasa nie jest zarejestrowana\n"), std::string::npos);
}

// This runs the whole program against one SMTP server with STARTTLS and login. Two shops each have
// export and daily report on, and per-database script sections give each shop its files and report
// text.
TEST_F(ExporterProgram, TwoServersExportAndReportWithMail) {
    SmtpTestServer smtp("127.0.9.1", {.user = "sklep", .password = "Poczta#1", .tls = true});
    std::vector<std::string> ini = {"[Konfiguracja]",
                                    "SerwerPocztowy=" + smtp.address(),
                                    "AdresPocztowyOdbiorcy=centrala@example.pl",
                                    "AdresPocztowyNadawcy=sklep@example.pl",
                                    "Uwierzytelnianie=1",
                                    "Uzytkownik=sklep",
                                    "Haslo=Poczta#1"};
    for (const char* n : {"1", "2"}) {
        std::string name = std::string("sklep") + n;
        Lines section = {"[" + name + "]",
                         "Serwer=srv" + std::string(n),
                         "Baza=db" + std::string(n),
                         "OstatniEksport=2024.04.09",
                         "KatalogRoboczy=" + work(name),
                         "EksportDoMarvento=1",
                         "RaportDzienny=1",
                         "ZamknietyMiesiac=2024.04"};
        ini.insert(ini.end(), section.begin(), section.end());
    }
    writeFile(dir_ / "serwery.ini", crlf(ini));
    writeFile(dir_ / "script.ini",
              crlf({"[*]", "Rok=2024", "Miesiac=4", "IdentyfikatorWlasciciela=ID", "[db1]",
                    "Eksport1.Pliki=e1.txt", "RaportTekst=raport 1", "[db2]",
                    "Eksport1.Pliki=e2a.txt,e2b.txt", "RaportTekst=raport 2"}));
    auto env = environment();
    // Without this CA the program could not verify the server's certificate during STARTTLS.
    env["DORNVAL_SMTP_CA_FILE"] = smtp.caFile().string();
    ProcessResult result = runProcess(program(), {"/EK", "/RD"}, env);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Four blocks in order: server 1 export and report, server 2 export and report.
    const std::regex stamp(R"(^\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}  )");
    Lines log;
    for (const std::string& line : readLines(dir_ / "Eksport_Marvento_Auto.log"))
        log.push_back(std::regex_replace(line, stamp, "@ "));
    const std::string indent(21, ' ');
    // The expected log repeats seven lines per server: the export heading and three summary lines,
    // then the report heading and two.
    Lines expected;
    for (const char* n : {"1", "2"}) {
        std::string head = std::string("[srv") + n + "].[db" + n + "]";
        Lines blocks = {"@ " + head + cp(" Eksport do Marvento: dane bieżące"),
                        indent + "Eksportowano: tak",
                        indent + cp("Były pliki:   tak"),
                        indent + cp("Wysłano:      tak"),
                        "@ " + head + " Raport dzienny: ",
                        indent + "Stworzono raport:       tak",
                        indent + cp("Raport dzienny wysłany: tak")};
        expected.insert(expected.end(), blocks.begin(), blocks.end());
    }
    EXPECT_EQ(log, expected) << result.err;
    // Standard output shows, for each server, the export's heading with OK, followed by a bare OK
    // line.
    EXPECT_EQ(result.out,
              "Automatyczny eksport zostal uruchomiony.\nProsze czekac...\n"
              "[srv1].[db1] Eksport do Marvento: dane biezace... OK\nOK\n"
              "[srv2].[db2] Eksport do Marvento: dane biezace... OK\nOK\n"
              "Automatyczny eksport został zakonczony.\nMozna zakonczyc dzialanie aplikacji.\n");

    auto mails = smtp.mails();
    // Four mails arrive in run order: each server's export mail, then its report mail.
    ASSERT_EQ(mails.size(), 4u);
    EXPECT_EQ(mails[0].subject, "Dornval->Marvento ID [srv1].[db1]");
    EXPECT_EQ(mails[1].subject, "Dornval->Raport dzienny ID [srv1].[db1]");
    EXPECT_EQ(mails[2].subject, "Dornval->Marvento ID [srv2].[db2]");
    EXPECT_EQ(mails[3].subject, "Dornval->Raport dzienny ID [srv2].[db2]");
    // The names come from the attachment map's keys, so they arrive sorted, with e2a.txt before
    // e2b.txt.
    auto names = [](const ReceivedMail& m) {
        Lines n;
        for (const auto& [name, content] : m.attachments) n.push_back(name);
        return n;
    };
    EXPECT_EQ(names(mails[0]), Lines{"e1.txt"});
    EXPECT_EQ(names(mails[2]), (Lines{"e2a.txt", "e2b.txt"}));
    EXPECT_EQ(mails[1].attachments.at("RaportDzienny.txt"), "raport 1");
    EXPECT_EQ(mails[3].attachments.at("RaportDzienny.txt"), "raport 2");
    // Every mail, export or report, went over TLS with the login from serwery.ini.
    for (const ReceivedMail& m : mails) {
        EXPECT_TRUE(m.tls);
        EXPECT_EQ(m.login, "sklep");
    }
}

}  // namespace
}  // namespace dornval::test
