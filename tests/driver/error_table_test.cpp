/*
 * Checks how the driver turns numeric codes into message text and how it decodes the status bytes
 * that answer ENQ and DLE. errorText looks a code up in an ErrorTables made of the printer's
 * table, the driver's own table and a model's extra rows, with the extra rows checked first. The
 * result is in Windows-1250, so each expected text goes through cp(). The status tests decode
 * single bytes into flags and also render them as text lines, each ending in '\r'.
 */
#include "driver/error_table.h"

#include <gtest/gtest.h>

#include "driver/status_bits.h"
#include "driver_test_support.h"

using namespace driver;
using drvtest::cp;

namespace {

// The thermal model's tables have no extra rows, so only the two shared tables are consulted.
const ErrorTables kThermal{errorTable(), driverErrorTable(), {}};

TEST(DrvErrorText, CodesOfBothTablesCarryTheirText) {
    EXPECT_EQ(errorText(51, kThermal), cp("Kod błędu: 51.  Nieprawidłowa kwota"));
    EXPECT_EQ(errorText(1, kThermal), cp("Kod błędu: 1.  Nie zainicjalizowany zegar RTC"));
    EXPECT_EQ(errorText(8, kThermal), cp("Kod błędu: 8.  Błąd operacji – niezerowe totalizery"));
    EXPECT_EQ(errorText(15, kThermal), cp("Kod błędu: 15.  Nieprawid?owe linie dodatkowe"));
    EXPECT_EQ(errorText(102, kThermal), cp("Kod błędu: 102.  BRAK PAPIERU W DRUKARCE"));
    EXPECT_EQ(errorText(101, kThermal),
              cp("Kod błędu: 101.  TIMEOUT  .Brak komunikacji z drukarką \r\nlub ustawiono za "
                 "mały limit czasu odpowiedzi.\r\nSprawdź stan drukarki i połaczeń\r\nlub ustaw "
                 "większy limit czasu odpowiedzi"));
}

TEST(DrvErrorText, RowsWithoutTextEndAfterTheTwoSpaces) {
    // These codes have rows with empty text, so the result ends right after the two spaces that
    // follow the number.
    for (int32_t code : {108, 109, 114, 115})
        EXPECT_EQ(errorText(code, kThermal), cp("Kod błędu: ") + std::to_string(code) + ".  ");
}

TEST(DrvErrorText, ZeroAndUnknownCodes) {
    // Code 0 has its own message. A code with no row gets the "undefined" message with its number:
    // -1 and -400 are negative, 52 lies between the tables, and 117 comes after the driver table's
    // last code, 116.
    EXPECT_EQ(errorText(0, kThermal), cp("0 : Brak błędów."));
    EXPECT_EQ(errorText(-1, kThermal), cp("Niezdefiniowany błąd: -1"));
    EXPECT_EQ(errorText(52, kThermal), cp("Niezdefiniowany błąd: 52"));
    EXPECT_EQ(errorText(117, kThermal), cp("Niezdefiniowany błąd: 117"));
    EXPECT_EQ(errorText(-400, kThermal), cp("Niezdefiniowany błąd: -400"));
}

TEST(DrvErrorText, TablesAreCompleteAndOrdered) {
    // The printer table holds codes 1..51 in order, and the driver table holds codes 100..116 (17
    // rows); the lookups above rely on this layout.
    ASSERT_EQ(errorTable().size(), 51u);
    for (size_t i = 0; i < errorTable().size(); ++i)
        EXPECT_EQ(errorTable()[i].code, int32_t(i + 1));
    ASSERT_EQ(driverErrorTable().size(), 17u);
    for (size_t i = 0; i < driverErrorTable().size(); ++i)
        EXPECT_EQ(driverErrorTable()[i].code, int32_t(100 + i));
}

TEST(DrvErrorText, ExtraRowsOfAModelComeFirst) {
    // Code 15 also exists in the printer table, yet the extra row's text wins; code 1000 is found
    // only in the extra rows.
    const TBlad extra[] = {{15, "Nieprawidlowe linie dodatkowe"}, {1000, "Blad inicjalizacji"}};
    const ErrorTables tables{errorTable(), driverErrorTable(), extra};
    EXPECT_EQ(errorText(15, tables), cp("Kod błędu: 15.  Nieprawidlowe linie dodatkowe"));
    EXPECT_EQ(errorText(1000, tables), cp("Kod błędu: 1000.  Blad inicjalizacji"));
}

TEST(DrvStatusBits, EnqAndDleBytesDecode) {
    // 0x64 decodes as: not in fiscal mode, last command OK, no transaction, and the last
    // transaction not OK.
    EnqStatus enq = decodeEnq(0x64);
    EXPECT_FALSE(enq.fiscalMode);
    EXPECT_TRUE(enq.commandOk);
    EXPECT_FALSE(enq.inTransaction);
    EXPECT_FALSE(enq.transactionOk);
    EXPECT_EQ(enqBitTexts(0x64),
              cp("Drukarka w trybie SZKOLENIOWYM\rOstatni rozkaz: OK\rDrukarka "
                 "NIE JEST trybie transakcji\rBłąd podczas ostatniej transakcji\r"));
    EXPECT_EQ(enqBitTexts(0x0B),
              cp("Drukarka w trybie FISKALNYM\rBłąd podczas ostatniego rozkazu\r"
                 "Drukarka JEST w trybie transakcji\rOstatnia transakcja: OK\r"));
    // 0x76 sets both online and paperOut, which is why CheckPaper reports paper out for this same
    // byte in the exchange tests.
    DleStatus dle = decodeDle(0x76);
    EXPECT_TRUE(dle.online);
    EXPECT_TRUE(dle.paperOut);
    EXPECT_FALSE(dle.mechanismError);
    EXPECT_EQ(dleBitTexts(0x74), cp("Tryb ON-LINE\rPapier: OK\rStan mechanizmu/sterownika: OK\r"));
    EXPECT_EQ(dleBitTexts(0x73),
              cp("Tryb OFF-LINE!!!\rBrak papieru!!!\rBład mechanizmu/sterownika\r"));
}

}  // namespace
