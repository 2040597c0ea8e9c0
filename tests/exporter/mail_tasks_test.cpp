// The tasks' mails as a real SMTP server on loopback receives them.
#include <gtest/gtest.h>

#include "run_fixture.h"

namespace dornval::test {
namespace {

using Lines = std::vector<std::string>;
using ExporterMailTasks = ExporterRun;

// One /EK run mails the files of both exports in a single message. The body lists each file's full
// path under the working folder, one per line, with export 1's files before export 2's. The
// attachments are keyed by bare file name.
TEST_F(ExporterMailTasks, ExportMailsTheFilesOfBothExportsWithAuthentication) {
    SmtpTestServer smtp("127.0.8.1", {.user = "sklep", .password = "Poczta#1", .tls = true});
    // The client must trust the test server's certificate, or STARTTLS fails and no mail goes out.
    smtp_.caFile = smtp.caFile();
    writeIni(serverSection("s1", "srv", "db", "2024.03"), smtp.address(),
             {"Uwierzytelnianie=1", "Uzytkownik=sklep", "Haslo=Poczta#1"});
    writeScript({"[*]", "Rok=2024", "Miesiac=4", "IdentyfikatorWlasciciela=SKLEP-07",
                 "Eksport1.Pliki=biezace1.txt,biezace2.txt", "Eksport2.Pliki=marzec.txt"});
    run({"/EK"});
    const std::string dir = work("praca-s1");
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u) << err_.str();
    EXPECT_EQ(mails[0].subject, "Dornval->Marvento SKLEP-07 [srv].[db]");
    EXPECT_EQ(mails[0].body,
              dir + "biezace1.txt\n" + dir + "biezace2.txt\n" + dir + "marzec.txt\n");
    EXPECT_EQ(mails[0].attachments, (std::map<std::string, std::string>{
                                        {"biezace1.txt", "plik biezace1.txt eksport 1\r\n"},
                                        {"biezace2.txt", "plik biezace2.txt eksport 1\r\n"},
                                        {"marzec.txt", "plik marzec.txt eksport 2\r\n"}}));
    EXPECT_EQ(mails[0].to, (Lines{"centrala@example.pl", "kopia@example.pl"}));
    EXPECT_EQ(mails[0].login, "sklep");
    EXPECT_TRUE(mails[0].tls);
    Lines log = logLines();
    // The export's summary ends the log, and the last of its three lines reports whether the mail
    // went out.
    EXPECT_EQ(Lines(log.end() - 3, log.end()),
              (Lines{plain("Eksportowano: tak"), plain(cp("Były pliki:   tak")),
                     plain(cp("Wysłano:      tak"))}));
}

// A refused login does not fail the export: the console still says OK, and only the log's last
// line turns to nie.
TEST_F(ExporterMailTasks, RefusedMailLoginLeavesTheTaskSuccessful) {
    SmtpTestServer smtp("127.0.8.2", {.refuseLogin = true, .tls = true});
    smtp_.caFile = smtp.caFile();
    writeIni(serverSection("s1", "srv", "db"), smtp.address(),
             {"Uwierzytelnianie=1", "Uzytkownik=sklep", "Haslo=zle"});
    writeScript({"[*]", "Rok=2024", "Miesiac=4", "Eksport1.Pliki=a.txt"});
    run({"/EK"});
    EXPECT_TRUE(smtp.mails().empty());
    // The login was tried exactly once, over TLS, and refused.
    EXPECT_EQ(smtp.authAttempts(), Lines{"sklep refused tls=1"});
    Lines out = outLines();
    EXPECT_EQ(out[2], "[srv].[db] Eksport do Marvento: dane biezace... OK");
    EXPECT_EQ(logLines(), (Lines{stamped(cp("[srv].[db] Eksport do Marvento: dane bieżące")),
                                 plain("Eksportowano: tak"), plain(cp("Były pliki:   tak")),
                                 plain(cp("Wysłano:      nie"))}));
    // The new state was saved before the mail.
    EXPECT_NE(readFile(ini()).find("ZamknietyMiesiac=2024.04\r\n"), std::string::npos);
}

// With FormatDaty dd/mm/yyyy and SeparatorDaty '-', the date in the body reads day first with
// dashes, 06-05-2024, and the body keeps its trailing space.
TEST_F(ExporterMailTasks, DailyReportMailUsesTheInstallationsDateFormat) {
    SmtpTestServer smtp("127.0.8.3", {});
    writeIni(serverSection("s1", "srv", "db"), smtp.address());
    writeScript({"[*]", "Rok=2024", "Miesiac=4", "IdentyfikatorWlasciciela=SKLEP-07",
                 "FormatDaty=dd/mm/yyyy", "SeparatorDaty=-", "RaportTekst=Raport\\nŁącznie: 5"});
    run({"/RD"});
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u) << err_.str();
    EXPECT_EQ(mails[0].subject, "Dornval->Raport dzienny SKLEP-07 [srv].[db]");
    EXPECT_EQ(mails[0].body, "Raport dzienny za dzień: 06-05-2024 ");
    // The \n escape in RaportTekst becomes a CRLF in the attached report.
    EXPECT_EQ(
        mails[0].attachments,
        (std::map<std::string, std::string>{{"RaportDzienny.txt", cp("Raport\r\nŁącznie: 5")}}));
    EXPECT_EQ(logLines(),
              (Lines{stamped("[srv].[db] Raport dzienny: "), plain("Stworzono raport:       tak"),
                     plain(cp("Raport dzienny wysłany: tak"))}));
}

// With /EK and /RD in one run, only the export's mail reaches the server, and each summary tells
// of its own mail rather than a shared one.
TEST_F(ExporterMailTasks, ReportSummaryTellsOfTheReportsOwnMail) {
    SmtpTestServer smtp("127.0.8.4", {});
    writeIni(serverSection("s1", "srv", "db"), smtp.address());
    writeScript({"[*]", "Rok=2024", "Miesiac=4", "Eksport1.Pliki=a.txt", "RaportSukces=0"});
    run({"/EK", "/RD"});
    EXPECT_EQ(smtp.mails().size(), 1u);
    Lines log = logLines();
    // Index 3 is the export's last summary line, after the stamped heading, Eksportowano and Były
    // pliki.
    EXPECT_EQ(log[3], plain(cp("Wysłano:      tak")));
    // The export's mail went out; the report's did not.
    EXPECT_EQ(log.back(), plain(cp("Raport dzienny wysłany: nie")));
}

}  // namespace
}  // namespace dornval::test
