/*
 * Checks how the exporter reads and rewrites its INI configuration, using a fixture that writes
 * serwery.ini with CRLF line ends into a temporary directory. readConfiguration checks the mail
 * section. It rewrites each server section with every key in a fixed order, adding defaults, and
 * creates the working directories. It throws with a message that readError captures.
 * saveServerState changes only one section's export state, and parseIniDate reads dotted dates.
 * Tests compare the returned message, the parsed Configuration and the file's bytes afterwards.
 */
#include "exporter/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exporter/exporter_error.h"
#include "platform/date_time.h"
#include "test_support.h"

namespace dornval {
namespace {

namespace fs = std::filesystem;

using test::cp;
using test::crlf;
using test::readFile;
using test::writeFile;

const std::vector<std::string> kMailSection = {
    "[Konfiguracja]",
    "SerwerPocztowy=smtp.example.pl",
    "AdresPocztowyOdbiorcy=a@example.pl",
    "AdresPocztowyNadawcy=b@example.pl",
    "Uwierzytelnianie=0",
    "Uzytkownik=",
    "Haslo=",
};

class ExporterConfiguration : public ::testing::Test {
  protected:
    // Both the INI file and the working directories live in the fixture's temporary directory.
    fs::path ini() const { return dir_ / "serwery.ini"; }
    std::string work(const std::string& name) const { return (dir_ / name).string(); }

    void writeIni(std::vector<std::string> lines) { writeFile(ini(), crlf(lines)); }
    // Returns a copy of a with b appended.
    static std::vector<std::string> with(std::vector<std::string> a,
                                         const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The message of the error that stops reading, or "" when none does.
    std::string readError() {
        try {
            configuration_ = readConfiguration(ini());
            return "";
        } catch (const ExporterError& e) {
            EXPECT_EQ(e.kind(), 0);
            return e.what();
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    test::TempDir dir_;
    Configuration configuration_;
};

TEST_F(ExporterConfiguration, MissingFileIsCreatedForItsOwnerWithEmptyMailSettings) {
    EXPECT_EQ(readError(), cp("Nie uzupełniono parametrów niezbędnych do wysłania poczty: "
                              "SerwerPocztowy, AdresPocztowyOdbiorcy, AdresPocztowyNadawcy"));
    // The created file holds the mail keys with empty values and authentication off, and the
    // missing values are then reported.
    EXPECT_EQ(readFile(ini()),
              crlf({"[Konfiguracja]", "SerwerPocztowy=", "AdresPocztowyOdbiorcy=",
                    "AdresPocztowyNadawcy=", "Uwierzytelnianie=0", "Uzytkownik=", "Haslo="}));
    struct stat info {};
    ASSERT_EQ(stat(ini().c_str(), &info), 0);
    // The created file is readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ExporterConfiguration, AnyMissingMailAddressNamesAllThreeKeys) {
    // One missing address is enough for the message to list all three keys.
    writeIni({"[Konfiguracja]", "SerwerPocztowy=smtp", "AdresPocztowyOdbiorcy=a@b"});
    EXPECT_EQ(readError(), cp("Nie uzupełniono parametrów niezbędnych do wysłania poczty: "
                              "SerwerPocztowy, AdresPocztowyOdbiorcy, AdresPocztowyNadawcy"));
}

TEST_F(ExporterConfiguration, AuthenticationNeedsAUserButNotAPassword) {
    std::vector<std::string> lines = kMailSection;
    lines[4] = "Uwierzytelnianie=1";
    writeIni(lines);
    EXPECT_EQ(readError(), cp("Nie uzupełniono parametrów niezbędnych do uwierzytelnienia w "
                              "serwerze SMTP: Uzytkownik, Haslo"));
    lines[5] = "Uzytkownik=jan";
    writeIni(lines);
    // A user alone passes, although the earlier message named Haslo as well.
    EXPECT_EQ(readError(), "");
    EXPECT_EQ(configuration_.mail.authentication, 1);
    EXPECT_EQ(configuration_.mail.user, "jan");
}

TEST_F(ExporterConfiguration, OnlyMailSectionGivesNoServersAndLeavesTheFileAsItWas) {
    std::vector<std::string> lines = kMailSection;
    // An upper-case section name is still found as the mail section.
    lines[0] = "[KONFIGURACJA]";
    writeIni(lines);
    EXPECT_EQ(readError(), "");
    EXPECT_TRUE(configuration_.servers.empty());
    EXPECT_EQ(configuration_.mail.server, "smtp.example.pl");
    // With no server sections the file is not rewritten.
    EXPECT_EQ(readFile(ini()), crlf(lines));
}

TEST_F(ExporterConfiguration, NewSectionGainsEveryKeyWithItsDefaultInOrder) {
    writeIni(with(kMailSection, {"[sklep1]", "Serwer=srv", "Baza=db",
                                 "KatalogRoboczy=" + work("a/b"), "OstatniEksport=2024.1.5"}));
    ASSERT_EQ(readError(), "");
    EXPECT_EQ(readFile(ini()),
              crlf(with(kMailSection,
                        {"[sklep1]", "Serwer=srv", "Baza=db", "KatalogRoboczy=" + work("a/b/"),
                         "OstatniEksport=2024.01.05", cp("Uzytkownik=Księgowy"), "Haslo=",
                         "KorektaDatyKoncowej=-1", "ZakresDanych=44", "EksportDoMarvento=0",
                         "RaportDzienny=0", "SynchronizacjaQVX=0", "WymianaDanychSpr=0",
                         "ZamknietyMiesiac=", "RaportDziennyKonfiguracja="})));
    ASSERT_EQ(configuration_.servers.size(), 1u);
    const ServerInfo& s = configuration_.servers[0];
    EXPECT_EQ(s.sectionName, "sklep1");
    EXPECT_EQ(s.uzytkownik, cp("Księgowy"));
    EXPECT_EQ(s.ostatniEksport, platform::encodeDate(2024, 1, 5));
    EXPECT_EQ(s.katalogRoboczy, work("a/b/"));
    EXPECT_EQ(s.korektaDatyKoncowej, -1);
    EXPECT_EQ(s.zakresDanych, 44);
    EXPECT_TRUE(fs::is_directory(work("a/b")));
}

TEST_F(ExporterConfiguration, ValuesAreReadAsStoredAndSwitchesAsTheirLowByte) {
    // "0x10" reads as 16, and "abc" falls back to the default 44. Switches keep their low byte, so
    // 256 gives 0 and -255 gives 1.
    writeIni(with(
        kMailSection,
        {"[s]", "Serwer=srv", "Baza=db", "Uzytkownik=ksiegowa", "Haslo=tajne",
         "OstatniEksport=2024.04.09", "KatalogRoboczy=" + work("w/"), "KorektaDatyKoncowej=0x10",
         "ZakresDanych=abc", "EksportDoMarvento=256", "RaportDzienny=2", "SynchronizacjaQVX=1",
         "WymianaDanychSpr=-255", "ZamknietyMiesiac=2024.03", "RaportDziennyKonfiguracja=AC"}));
    ASSERT_EQ(readError(), "");
    const ServerInfo& s = configuration_.servers.at(0);
    EXPECT_EQ(s.uzytkownik, "ksiegowa");
    EXPECT_EQ(s.haslo, "tajne");
    EXPECT_EQ(s.korektaDatyKoncowej, 16);
    EXPECT_EQ(s.zakresDanych, 44);
    EXPECT_EQ(s.eksportDoMarvento, 0);
    EXPECT_EQ(s.raportDzienny, 2);
    EXPECT_EQ(s.synchronizacjaQvx, 1);
    EXPECT_EQ(s.wymianaDanychSpr, 1);
    EXPECT_EQ(s.zamknietyMiesiac, "2024.03");
    EXPECT_EQ(s.raportDziennyKonfiguracja, "AC");
    // The per-run flags start false after reading.
    EXPECT_FALSE(s.exported || s.hadFiles || s.mailSent);
    std::string text = readFile(ini());
    // Normalised values are written back in place of what was stored.
    for (const char* line :
         {"KorektaDatyKoncowej=16\r\n", "ZakresDanych=44\r\n", "EksportDoMarvento=0\r\n",
          "RaportDzienny=2\r\n", "WymianaDanychSpr=1\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(ExporterConfiguration, SectionErrorsStopTheRunWithTheirMessages) {
    // A regular file here makes "plik/sub" impossible to create as a directory.
    fs::path blocker = dir_ / "plik";
    writeFile(blocker, "x");
    struct Case {
        std::vector<std::string> section;
        std::string message;
    };
    // A missing Serwer, Baza or KatalogRoboczy names the section. A missing OstatniEksport reaches
    // parseIniDate as an empty value.
    const Case cases[] = {
        {{"Baza=db", "KatalogRoboczy=" + work("w"), "OstatniEksport=2024.01.01"},
         cp("Błędne dane dla serwera: zly")},
        {{"Serwer=srv", "KatalogRoboczy=" + work("w"), "OstatniEksport=2024.01.01"},
         cp("Błędne dane dla serwera: zly")},
        {{"Serwer=srv", "Baza=db", "OstatniEksport=2024.01.01"},
         cp("Błędne dane dla serwera: zly")},
        {{"Serwer=srv", "Baza=db", "KatalogRoboczy=" + (blocker / "sub").string(),
          "OstatniEksport=2024.01.01"},
         cp("Nie udało się utworzyć katalogu: ") + (blocker / "sub/").string()},
        {{"Serwer=srv", "Baza=db", "KatalogRoboczy=" + work("w")}, "'' is not a valid date"},
        {{"Serwer=srv", "Baza=db", "KatalogRoboczy=" + work("w"), "OstatniEksport=2024.02.30"},
         "'2024.02.30' is not a valid date"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = with(kMailSection, {"[zly]"});
        writeIni(with(lines, c.section));
        EXPECT_EQ(readError(), c.message) << ::testing::PrintToString(c.section);
    }
}

TEST_F(ExporterConfiguration, AnInvalidDateLeavesItsSectionUntouched) {
    std::vector<std::string> lines = with(
        kMailSection,
        {"[s]", "Serwer=srv", "Baza=db", "KatalogRoboczy=" + work("w"), "OstatniEksport=wczoraj"});
    writeIni(lines);
    EXPECT_EQ(readError(), "'wczoraj' is not a valid date");
    // A date error stops before the section is rewritten, so the file keeps its bytes.
    EXPECT_EQ(readFile(ini()), crlf(lines));
}

TEST_F(ExporterConfiguration, InvalidSecondSectionStopsAfterTheFirstWasRewritten) {
    // The second section lacks Baza and KatalogRoboczy.
    writeIni(with(kMailSection, {"[pierwszy]", "Serwer=srv", "Baza=db",
                                 "KatalogRoboczy=" + work("w1"), "OstatniEksport=2024.1.2",
                                 "[drugi]", "Serwer=srv2", "OstatniEksport=2024.01.03"}));
    EXPECT_EQ(readError(), cp("Błędne dane dla serwera: drugi"));
    std::string text = readFile(ini());
    // The first section was rewritten and its directory created before the second failed.
    EXPECT_NE(text.find("KatalogRoboczy=" + work("w1/") + "\r\nOstatniEksport=2024.01.02\r\n" +
                        cp("Uzytkownik=Księgowy")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ZakresDanych=44\r\nEksportDoMarvento=0\r\nRaportDzienny=0\r\n"
                        "SynchronizacjaQVX=0\r\nWymianaDanychSpr=0\r\nZamknietyMiesiac=\r\n"
                        "RaportDziennyKonfiguracja=\r\n[drugi]"),
              std::string::npos)
        << text;
    EXPECT_TRUE(fs::is_directory(work("w1")));
}

TEST_F(ExporterConfiguration, RewriteKeepsTheFilePermissions) {
    writeIni(with(kMailSection, {"[s]", "Serwer=srv", "Baza=db", "KatalogRoboczy=" + work("w"),
                                 "OstatniEksport=2024.01.01"}));
    // The rewrite must keep a mode that differs from the 0600 used for new files.
    ASSERT_EQ(chmod(ini().c_str(), 0640), 0);
    ASSERT_EQ(readError(), "");
    struct stat info {};
    ASSERT_EQ(stat(ini().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ExporterConfiguration, SaveServerStateWritesOnlyTheExportState) {
    // The record's section name "S" matches "[s]" despite its case, and its serwer value is not
    // written.
    std::vector<std::string> lines =
        with(kMailSection, {"[s]", "Serwer=srv", "OstatniEksport=2024.01.01", "Baza=db"});
    writeIni(lines);
    ServerInfo record;
    record.sectionName = "S";
    record.serwer = "inny";
    record.ostatniEksport = platform::encodeDate(2024, 4, 20);
    record.zamknietyMiesiac = "2024.04";
    saveServerState(ini(), record);
    // OstatniEksport is replaced in place, and the missing ZamknietyMiesiac is appended at the
    // section's end, index 11. No other defaults are added.
    lines[9] = "OstatniEksport=2024.04.20";
    lines.insert(lines.begin() + 11, "ZamknietyMiesiac=2024.04");
    EXPECT_EQ(readFile(ini()), crlf(lines));
}

TEST_F(ExporterConfiguration, SaveServerStateFailureNamesTheFile) {
    ServerInfo record;
    record.sectionName = "s";
    // The parent directory does not exist, so the save fails.
    fs::path missing = dir_ / "brak" / "serwery.ini";
    try {
        saveServerState(missing, record);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        std::string expected =
            cp("Błąd zapisu do pliku konfiguracyjnego: ") + missing.string() + "\r\n";
        // Only the prefix, path and CRLF are compared; any text after them is left free.
        EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
    }
}

TEST(ExporterIniDate, ReadsYearMonthDayWithDots) {
    // Unpadded parts and surrounding spaces are accepted.
    EXPECT_EQ(parseIniDate("2024.1.5"), platform::encodeDate(2024, 1, 5));
    EXPECT_EQ(parseIniDate("2024.02.29"), platform::encodeDate(2024, 2, 29));
    EXPECT_EQ(parseIniDate(" 1999.12.31 "), platform::encodeDate(1999, 12, 31));
    // Rejected: missing parts, dashes, 29 February 2023, month 13, trailing text, day-first order
    // and a five-digit year.
    for (const char* bad : {"", "2024", "2024.01", "2024-01-05", "2023.02.29", "2024.13.01",
                            "2024.01.05x", "05.01.2024", "20245.01.01"})
        EXPECT_THROW(parseIniDate(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace dornval
