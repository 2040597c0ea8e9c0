// ledgix.so with the real Posnet Thermal driver against the printer emulator:
// loading, error texts through the driver, the date check and a whole receipt.
#include "platform/date_time.h"
#include "platform/ini_file.h"
#include "tests/manager/sodrin_fixture.h"

namespace ledgix_test {
namespace {

using ManagerSodrinTest = SodrinTest;

// Each case replaces ledgix.ini, or removes it, and then loads. A failed load leaves no driver, so
// dfInicjujPort gives 200 after every case.
TEST_F(ManagerSodrinTest, LoadCodesWithTheRealDriver) {
    const std::string d = dir.dir();
    struct Case {
        const char* name;
        std::string config;
        int32_t expected;
    } cases[] = {
        {"no configuration file", "", 201},
        {"no active printer", crlf({"[POSNET THERMAL]", "Nr portu=7"}), 203},
        {"no path", crlf({"[Aktywna drukarka]", "Plik sterownika=sodrin.dll"}), 202},
        {"no driver file name", crlf({"[Aktywna drukarka]", "Pelna sciezka=" + d}), 202},
        {"driver file missing",
         crlf({"[Aktywna drukarka]", "Plik sterownika=kavrel.dll", "Pelna sciezka=" + d}), 204},
        {"not a library",
         crlf({"[Aktywna drukarka]", "Plik sterownika=broken.dll", "Pelna sciezka=" + d}), 205},
    };
    // The cases name broken.dll, but the file written is broken.so, just as sodrin.dll resolves to
    // the fixture's sodrin.so link; its text content makes the load fail with 205.
    writeFile(dir / "broken.so", "garbage, not an ELF file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first so that the "no configuration file" case, which has empty
        // config, really finds no file.
        std::filesystem::remove(dir / "ledgix.ini");
        if (!c.config.empty()) writeFile(dir / "ledgix.ini", c.config);
        EXPECT_EQ(load(), c.expected);
        EXPECT_EQ(dfInicjujPort(), 200);
    }
}

// The fixture stores a Windows-style path; a successful load rewrites both "Pelna sciezka" entries
// to the directory the driver was actually found in.
TEST_F(ManagerSodrinTest, LoadOpensThePortAndRecordsWhereTheDriverWasFound) {
    ASSERT_EQ(load(), 0);
    platform::IniFile ini(dir / "ledgix.ini");
    EXPECT_EQ(ini.readString("Aktywna drukarka", "Pelna sciezka", ""), dir.dir());
    EXPECT_EQ(ini.readString("POSNET THERMAL", "Pelna sciezka", ""), dir.dir());
    Text type, version;
    EXPECT_EQ(dfWersjaDrukarki(type.var(), version.var()), 0);
    EXPECT_EQ(type.str(), "POSNET THERMAL");
}

// Once the port is closed and the driver freed, each export tried answers 200, including
// dfDrukujParagon with a null document, which a loaded driver would pass on.
TEST_F(ManagerSodrinTest, EveryExportAnswers200AfterTheDriverIsFreed) {
    ASSERT_EQ(load(), 0);
    dfZamknijPort();
    dfZwolnijSterownik();
    int32_t a = 0, b = 0, c = 0;
    Text t;
    EXPECT_EQ(dfInicjujPort(), 200);
    EXPECT_EQ(dfPobierzDate(&a, &b, &c), 200);
    EXPECT_EQ(dfNumerUnikatowy(t.var()), 200);
    EXPECT_EQ(dfDrukujParagon(nullptr, 0, 0), 200);
}

TEST_F(ManagerSodrinTest, ErrorTextsOfBothTablesAndOfTheDriver) {
    Text description("before");
    // With no driver loaded, the text passed in is left untouched, not cleared.
    dfOpisBledu(description.var(), 5);
    EXPECT_EQ(description.str(), "before");  // no driver: untouched
    ASSERT_EQ(load(), 0);
    dfOpisBledu(description.var(), 5);
    // Every text begins "Kod błędu: <code>."; 204 is one of the load codes above, and its text
    // names the manager's own library.
    EXPECT_EQ(description.utf8(), "Kod błędu: 5.  Błąd odczytu Zegara RTC.");
    dfOpisBledu(description.var(), 102);
    EXPECT_EQ(description.utf8(), "Kod błędu: 102.  BRAK PAPIERU W DRUKARCE");
    dfOpisBledu(description.var(), 204);
    EXPECT_EQ(description.utf8(),
              "Kod błędu: 204.  ledgix.dll: Brak pliku sterownika w podanej scieżce");
}

TEST_F(ManagerSodrinTest, WholeReceiptIsPrinted) {
    ASSERT_EQ(load(), 0);
    DfDokument* receipt = dfUtworzDokument();
    ASSERT_EQ(dfWczytajDokument(receipt, sampleReceipt()), 0);
    // Flag 1 turns the date check on; now() matches the emulator's clock, which has no fixed
    // setting here.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::now(), 1), 0);
    dfZwolnijDokument(receipt);
    // The test waits for the receipt header before reading the paper; it does not rely on the
    // printout being there when dfDrukujParagon returns.
    ASSERT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
    std::string paper = emulator->paper();
    // The item names are CP-1250 bytes in the document and are searched for in UTF-8 on the paper,
    // so this checks their encoding end to end.
    for (const char* text : {"Chleb żytni", "Masło ekstra", "Jabłka", "27.47"})
        EXPECT_NE(paper.find(text), std::string::npos) << text << "\n" << paper;
    Text number;
    EXPECT_EQ(dfNumerOstatniegoParagonu(number.var()), 0);
    // A fresh emulator numbers its first receipt 1.
    EXPECT_EQ(number.str(), "1");
}

// Same fixture, but the emulator clock is fixed at 2003-04-05 10:00, so the refused dates can be
// chosen exactly.
class ManagerSodrinDateTest : public SodrinTest {
  protected:
    EmulatorOptions options() override {
        EmulatorOptions o;
        o.clock = "2003-04-05 10:00:00";
        return o;
    }
};

TEST_F(ManagerSodrinDateTest, ReceiptOfAnotherDayThanThePrintersIsRefused) {
    ASSERT_EQ(load(), 0);
    DfDokument* receipt = dfUtworzDokument();
    ASSERT_EQ(dfWczytajDokument(receipt, sampleReceipt()), 0);
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2003, 4, 6), 1), 116);
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2003, 5, 5), 1), 116);
    // Neither refused call reached the printer: no receipt header is on the paper.
    EXPECT_EQ(emulator->paper().find("PARAGON"), std::string::npos);
    // The printer counts its years from 2000: year 3 is 2003.
    platform::CivilDateTime evening{2003, 4, 5, 21, 15, 0, 0};
    // 21:15 differs from the emulator's 10:00, but the day matches, so the receipt prints.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDateTime(evening), 1), 0);
    dfZwolnijDokument(receipt);
    EXPECT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
}

TEST_F(ManagerSodrinTest, SilentPrinterGivesItsOwnCodeNot116) {
    ASSERT_EQ(load(), 0);
    // The "silent" fault leaves the date query unanswered; the config's 2-second receive time-out
    // gives 101, which is returned in place of a date refusal.
    emulator->fault("silent");
    DfDokument* receipt = dfUtworzDokument();
    dfWczytajDokument(receipt, sampleReceipt());
    EXPECT_EQ(dfDrukujParagon(receipt, platform::now(), 1), 101);
    dfZwolnijDokument(receipt);
}

}  // namespace
}  // namespace ledgix_test
