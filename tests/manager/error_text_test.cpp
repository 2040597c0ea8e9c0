// dfOpisBledu: the manager's two tables in every mode, else the driver's text.
#include "tests/manager/fake_driver_fixture.h"

namespace ledgix_test {
namespace {

using ManagerErrorTextTest = FakeDriverTest;

// Prefilling the Text with `before` shows whether dfOpisBledu touched the variable at all; the
// result is read back as UTF-8.
std::string describe(int32_t code, const std::string& before = "") {
    Text description(before);
    dfOpisBledu(description.var(), code);
    return description.utf8();
}

TEST_F(ManagerErrorTextTest, ManagerAndPrinterCodesHaveTheManagersTexts) {
    struct Case {
        int32_t code;
        std::string text;
    } cases[] = {
        {200, "Kod błędu: 200.  ledgix.dll: Nie załadowany sterownik lub funkcja nie obsługiwana."},
        {201,
         "Kod błędu: 201.  ledgix.dll: Brak pliku konfiguracyjnego ledgix.ini w podanej "
         "scieżce"},
        {202,
         "Kod błędu: 202.  ledgix.dll: Brak informacji w pliku konfiguracyjnym "
         "ledgix.ini\r\no nazwie pliku sterownika \r\nSekcja Aktywna drukarka"},
        {205,
         "Kod błędu: 205.  ledgix.dll: Nie można załadować biblioteki "
         "sterownika\r\nmiejsce: ledgix.dll funkcja dfZaladujDLL.\r\nFunkcja LoadLibrary "
         "zwróciła błąd"},
        {207,
         "Kod błędu: 207.  ledgix.dll: Nie można zmodyfikować pliku konfiguracyjnego "
         "ledgix.ini\r\nSprawdź czy plik nie posiada atrybytu \"tylko do odczytu\""},
        {208, "Kod błędu: 208.  "},
        {210, "Kod błędu: 210.  "},
        {100, "Kod błędu: 100.  Dukarka OFF-LINE!!"},
        {101,
         "Kod błędu: 101.  TIMEOUT  .Brak komunikacji z drukarką \r\nlub ustawiono za mały "
         "limit czasu odpowiedzi.\r\nSprawdź stan drukarki i połaczeń\r\nlub ustaw większy "
         "limit czasu odpowiedzi"},
        {103, "Kod błędu: 103.  BŁĄD MECHANIZMU / STEROWNIKA DRUKARKI!"},
        {108, "Kod błędu: 108.  "},
        {110, "Kod błędu: 110.  NASTĄPIŁO UNIEWAŻNIENIE PARAGONU!"},
        {116,
         "Kod błędu: 116.  Wystąpiła różnica pomiędzy datą ustawioną w komputerze,\r\na "
         "datą ustawioną w drukarce fiskalnej.\r\nParagon nie zostanie wydrukowany. Proszę "
         "skorygować datę."},
    };
    // These codes are answered by the manager with no driver loaded. Some, such as 208, 210 and
    // 108, get only the "Kod błędu: N." prefix and two spaces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(describe(c.code), c.text);
    }
    // Once the fake is loaded, 108 still gets the manager's text, and the driver's _dfOpisBledu
    // never appears in its call record.
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(describe(108), "Kod błędu: 108.  ");
    EXPECT_EQ(fakeCalls("fake_full.so").find("_dfOpisBledu"), std::string::npos);
}

TEST_F(ManagerErrorTextTest, OtherCodesComeFromTheDriver) {
    // Without a driver, code 5 leaves the variable as it was. After loading, the driver's "fake
    // text N" fills it, and negative codes take the same path.
    EXPECT_EQ(describe(5, "untouched"), "untouched");
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(describe(5, "untouched"), "fake text 5");
    EXPECT_EQ(describe(-1), "fake text -1");
}

}  // namespace
}  // namespace ledgix_test
