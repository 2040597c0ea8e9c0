// The seven templates, byte for byte, and writing one with the dialog's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/config_templates.h"
#include "manager/template_writer.h"
#include "tests/manager/test_support.h"

namespace ledgix {
namespace {

using ledgix_test::readFile;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// One resource: its name, its lines without line breaks, and whether the last line also ends with
// CRLF.
struct Expected {
    const char* name;
    std::vector<std::string> lines;
    bool finalLineBreak;
};

// clang-format off
const Expected kExpected[] = {
    {"LEDGIX_PEMLO",
     {"[Aktywna drukarka]",
      "Producent=POSNET",
      "Model=POSNET PEMLO",
      "Plik sterownika=pemlo.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiruracyjny=pemlo.ini",
      "Nazwa=POSNET PEMLO",
      "[POSNET PEMLO]",
      "Producent=POSNET",
      "Model=POSNET PEMLO",
      "Plik sterownika=pemlo.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiruracyjny=pemlo.ini",
      "Nazwa=POSNET PEMLO",
      "Nr portu=1",
      "Szybkosc transmisji=9600",
      "Time out wysylania=8",
      "Time out odbierania=8",
      "Tryb obslugi bledow=1",
      "1=2200",
      "2=700",
      "3=0",
      "4=300",
      "5=",
      "6=",
      "7=-1"},
     true},
    {"LEDGIX_TIRVAN",
     {"[Aktywna drukarka]",
      "Producent=POSNET",
      "Model=TIRVAN",
      "Plik sterownika=tirvan.dll",
      "Pelna sciezka=C:\\Trovask\\DRUKFISK\\",
      "Plik konfiruracyjny=tirvan.ini",
      "Nazwa=POSNET TIRVAN",
      "[POSNET TIRVAN]",
      "Producent=POSNET",
      "Model=TIRVAN",
      "Plik sterownika=tirvan.dll",
      "Pelna sciezka=C:\\Trovask\\DRUKFISK\\",
      "Plik konfiruracyjny=tirvan.ini",
      "Nazwa=POSNET TIRVAN",
      "Nr portu=1",
      "Szybkosc transmisji=9600",
      "Time out wysylania=8",
      "Time out odbierania=8",
      "Tryb obslugi bledow=1",
      "1=2200",
      "2=700",
      "3=0",
      "4=300",
      "5=",
      "6=",
      "7=-1"},
     true},
    {"LEDGIX_GLASKET",
     {"[Aktywna drukarka]",
      "Producent=ELZAB",
      "Model=OMEGA",
      "Nazwa=ELZAB OMEGA",
      "Plik sterownika=glasket.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiguracyjny=glasket.ini",
      "[ELZAB OMEGA]",
      "Producent=ELZAB",
      "Model=OMEGA",
      "Nazwa=ELZAB OMEGA",
      "Plik sterownika=glasket.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiguracyjny=glasket.ini",
      "Nr portu=1",
      "Szybkosc transmisji=9600",
      "Time out wysylania=2",
      "Time out odbierania=2",
      "1=2200",
      "2=700",
      "3=0",
      "4=",
      "5=-1",
      "6=",
      "7="},
     false},
    {"LEDGIX_HOVRIN",
     {"[Aktywna drukarka]",
      "Producent=ELZAB",
      "Model=OMEGA2001",
      "Nazwa=ELZAB OMEGA2001",
      "Plik sterownika=hovrin.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiguracyjny=hovrin.ini",
      "[ELZAB OMEGA2001]",
      "Producent=ELZAB",
      "Model=OMEGA2001",
      "Nazwa=ELZAB OMEGA2001",
      "Plik sterownika=hovrin.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiguracyjny=hovrin.ini",
      "Nr portu=1",
      "Szybkosc transmisji=9600    ",
      "Time out wysylania=2",
      "Time out odbierania=2",
      "1=2200",
      "2=700",
      "3=0",
      "4=300",
      "5=-1",
      "6=",
      "7="},
     true},
    {"LEDGIX_KAVREL",
     {"[OPTIMUS VIVO]",
      "Nr portu=1",
      "Szybkosc transmisji=9600",
      "Time out wysylania=8",
      "Time out odbierania=8",
      "Tryb obslugi bledow=1",
      "Nazwa=OPTIMUS VIVO",
      "Producent=OPTIMUS",
      "Model=VIVO",
      "Pelna sciezka=C:\\Projekty\\Trovask_1_00\\DRUKFISK\\",
      "Plik sterownika=kavrel.dll",
      "[Aktywna drukarka]",
      "Producent=OPTIMUS",
      "Model=VIVO",
      "Nazwa=OPTIMUS VIVO",
      "Plik sterownika=kavrel.dll",
      "Pelna sciezka=C:\\Projekty\\Trovask_1_00\\DRUKFISK\\"},
     true},
    {"LEDGIX_SODRIN",
     {"[Aktywna drukarka]",
      "Producent=Posnet",
      "Model=THERMAL",
      "Plik sterownika=sodrin.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiruracyjny=sodrin.ini",
      "Nazwa=POSNET THERMAL",
      "[POSNET THERMAL]",
      "Producent=Posnet",
      "Model=THERMAL",
      "Plik sterownika=sodrin.dll",
      "Pelna sciezka=C:\\Pellino\\DRUKFISK\\",
      "Plik konfiruracyjny=sodrin.ini",
      "Nazwa=POSNET THERMAL",
      "Nr portu=1",
      "Szybkosc transmisji=9600",
      "Time out wysylania=8",
      "Time out odbierania=8",
      "Tryb obslugi bledow=1"},
     true},
    {"LEDGIX_QUINDLE",
     {"[POSNET THERMAL]",
      "Nr portu=1",
      "Szybkosc transmisji=9600",
      "Time out wysylania=8",
      "Time out odbierania=8",
      "Tryb obslugi bledow=1",
      "Nazwa=POSNET THERMAL",
      "Producent=POSNET",
      "Model=THERMAL",
      "Pelna sciezka=D:\\Projekty\\Trovask_1_00\\DRUKFISK\\",
      "Plik sterownika=quindle.dll",
      "[COM1]",
      "Nazwa=POSNET THERMAL",
      "[Aktywna drukarka]",
      "Producent=POSNET",
      "Model=THERMAL",
      "Nazwa=POSNET THERMAL",
      "Plik sterownika=quindle.dll",
      "Pelna sciezka=D:\\Projekty\\Trovask_1_00\\DRUKFISK\\"},
     true},
};
// clang-format on

TEST(ManagerTemplatesTest, EachResourceHoldsItsLinesSeparatedByCrLf) {
    // Index i of kExpected must match templateName(i), so the array lists the templates in
    // resource order.
    for (int i = 0; i < kTemplateCount; ++i) {
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(templateName(i), e.name);
        std::string bytes;
        for (size_t n = 0; n < e.lines.size(); ++n) {
            bytes += e.lines[n];
            // CRLF goes between lines and after the last only when finalLineBreak is set, so the
            // third template ends with "7=" and no line break.
            if (n + 1 < e.lines.size() || e.finalLineBreak) bytes += "\r\n";
        }
        // The comparison is byte for byte, which keeps trailing spaces such as those after one
        // speed value.
        EXPECT_EQ(loadTemplate(e.name), bytes);
    }
    // The first index past the templates gives an empty name.
    EXPECT_EQ(templateName(7), "");
    // An unknown resource name throws rather than returning empty text.
    EXPECT_THROW(loadTemplate("LEDGIX_NONE"), std::runtime_error);
}

TEST(ManagerTemplateValuesTest, SettingAValueFollowsTheListRules) {
    // Two sections hold the same key in different letter case, to show which line a set touches.
    std::vector<std::string> lines = {"[A]", "Nr portu=1", "Speed=9600", "[B]", "nr PORTU=7"};
    setListValue(lines, "NR PORTU", "3");  // the first line of the key, any section
    setListValue(lines, "Mode", "1");      // missing: appended at the end
    setListValue(lines, "Speed", "");      // empty: the line goes
    setListValue(lines, "Gone", "");       // empty and missing: nothing
    // The changed line takes the key as spelled in the call. The [B] line is left alone, and the
    // appended key lands after [B], at the end of the whole list rather than in [A].
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[A]", "NR PORTU=3", "[B]", "nr PORTU=7", "Mode=1"}));
    // Polish letters match whatever their case ("Łącze" and "łĄCZE").
    lines = {"\xA3\xB9\x63ze=1"};
    // Case is ignored for these bytes too, and the rewritten line again takes the spelling given
    // in the call.
    setListValue(lines, "\xB3\xA5\x43ZE", "2");
    EXPECT_EQ(lines, (std::vector<std::string>{"\xB3\xA5\x43ZE=2"}));
}

TEST(ManagerTemplateValuesTest, OptimusTemplateWithCom2AndFastLine) {
    // The values are port, speed, send timeout, receive timeout and error mode. "COM2" is written
    // as "Nr portu=2", with the letters dropped.
    TemplateValues values{"COM2", "19200", "8", "8", "1"};
    // splitLines undoes the CRLF separators, so the result is compared line by line.
    std::vector<std::string> lines = splitLines(templateWithValues(4, values));
    std::vector<std::string> expected = kExpected[4].lines;
    // Only the port and speed lines of the first section change, since the timeouts and error mode
    // already hold 8, 8 and 1.
    expected[1] = "Nr portu=2";
    expected[2] = "Szybkosc transmisji=19200";
    EXPECT_EQ(lines, expected);
}

TEST(ManagerTemplateValuesTest, ElzabTemplateGetsTheErrorModeAsItsLastLine) {
    TemplateValues values{"COM1", "9600", "2", "2", "1"};
    std::string text = templateWithValues(3, values);
    std::vector<std::string> lines = splitLines(text);
    // Index 15 is the speed line with four trailing spaces. Rewriting it drops them even though
    // the value stays 9600.
    std::vector<std::string> expected = kExpected[3].lines;
    expected[15] = "Szybkosc transmisji=9600";  // the trailing spaces go with the rewrite
    // This template has no error-mode key, so the key is appended as the final line.
    expected.push_back("Tryb obslugi bledow=1");
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(text.ends_with("\r\n"));
    // The template without a final line break gains one when written.
    std::string glasket = templateWithValues(2, values);
    // The text "7=" had no line break, so a CRLF goes before the appended line and another after
    // it.
    EXPECT_TRUE(glasket.ends_with("\r\n7=\r\nTryb obslugi bledow=1\r\n"));
}

TEST(ManagerTemplateValuesTest, WritingReplacesTheWholeFile) {
    TempDir dir;
    // Whatever the file held before, including sections the template lacks, is not kept.
    writeFile(dir / "ledgix.ini", "[COM1]\r\nNazwa=OLD\r\n[Other]\r\nx=1\r\n");
    TemplateValues values{"COM3", "9600", "8", "8", "2"};
    writeTemplate(5, values, dir / "ledgix.ini");
    // The file holds exactly the text templateWithValues gives for the same index and values.
    EXPECT_EQ(readFile(dir / "ledgix.ini"), templateWithValues(5, values));
    EXPECT_NE(readFile(dir / "ledgix.ini").find("Nr portu=3\r\n"), std::string::npos);
    // A target in a missing directory throws runtime_error.
    EXPECT_THROW(writeTemplate(5, values, dir / "missing-dir" / "ledgix.ini"), std::runtime_error);
}

TEST(ManagerTemplateValuesTest, WritingKeepsTheFilesPermissions) {
    TempDir dir;
    const auto path = dir / "ledgix.ini";
    writeFile(path, "[COM1]\r\nNazwa=OLD\r\n");
    // The file is set to owner read and write only, so the check below can tell whether a write
    // changes the mode.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    writeTemplate(5, {"COM3", "9600", "8", "8", "2"}, path);
    // After the write, the mode is still owner read and write only.
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(readFile(path).find("Nr portu=3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace ledgix
