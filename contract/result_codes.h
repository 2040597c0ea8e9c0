// Every result code of the suite, named once, with its texts. One code
// space: 0 is success; 1 to 51 the printer's error numbers (the Optimus VIVO
// printer's own numbers and texts stay with its driver,
// drivers/kavrel/vivo_error_table.*); 100 to 116 the drivers' conditions; 200
// to 210 the manager's; the negative codes are single uses named below.
// Each module words a code from these tables as "Kod błędu: " + code + ".  "
// + text (driver/error_table.h, manager/error_tables.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contract/records.h"
#include "platform/cp1250_literal.h"

namespace result {

inline constexpr int32_t kOk = 0;

// Printer numbers the drivers also give for failures of their own.
inline constexpr int32_t kBadParameter = 4;     // a cashier name or till that is empty
inline constexpr int32_t kBadDate = 7;          // a day the printer's request cannot carry
inline constexpr int32_t kBadQuantity = 17;     // a deposit of 0 units
inline constexpr int32_t kBadReplyFrame = 23;   // a reply not closed by ESC '\'
inline constexpr int32_t kTooManyLines = 23;    // more receipt entries than the model holds
inline constexpr int32_t kBadTendered = 26;     // "ZAPLACONO" is not a number
inline constexpr int32_t kNothingWritten = 30;  // the port took no byte of a command

// The drivers' conditions.
inline constexpr int32_t kFirstCondition = 100;
inline constexpr int32_t kLastCondition = 116;
inline constexpr int32_t kOffline = 100;
inline constexpr int32_t kTimeout = 101;  // no reply in time; also a printer off-line
inline constexpr int32_t kPaperOut = 102;
inline constexpr int32_t kMechanismError = 103;
inline constexpr int32_t kCommandFailed = 104;  // also: a failure nothing else reports
inline constexpr int32_t kPortNotOpen = 105;
inline constexpr int32_t kInterfaceError = 106;
inline constexpr int32_t kBadReply = 107;  // a reply that cannot be read
inline constexpr int32_t kReceiptVoided = 110;
inline constexpr int32_t kPortInitFailed = 111;
inline constexpr int32_t kSettingsReadFailed = 112;
inline constexpr int32_t kSettingsFileMissing = 113;
inline constexpr int32_t kSettingsWriteFailed = 114;
inline constexpr int32_t kDateDiffers = 116;  // the manager's date check

// The manager's conditions.
inline constexpr int32_t kFirstManagerCode = 200;
inline constexpr int32_t kLastManagerCode = 210;
inline constexpr int32_t kNoDriver = 200;  // no driver loaded, or it lacks the entry point
inline constexpr int32_t kNoConfigFile = 201;
inline constexpr int32_t kNoDriverFileKey = 202;
inline constexpr int32_t kNoActivePrinter = 203;
inline constexpr int32_t kNoDriverFile = 204;
inline constexpr int32_t kLoadFailed = 205;
inline constexpr int32_t kNoDriverFileUnused = 206;  // has a text, never given
inline constexpr int32_t kConfigNotWritable = 207;

// Single uses.
inline constexpr int32_t kDriverNotCreated = -1;   // _dfInicjujPort: the settings were not read
inline constexpr int32_t kErrorNumberUnread = -1;  // the "0#n" exchange failed
inline constexpr int32_t kDocumentNotRead = -1;    // dfWczytajDokument
inline constexpr int32_t kBindLoadFailed = -300;   // the test binding: the library did not load
inline constexpr int32_t kSlotEmpty = -301;        // the test binding: an empty slot was called
inline constexpr int32_t kBindIncomplete = -302;   // the test binding: loaded, names missing
inline constexpr int32_t kNoDocument = -400;       // no receipt document

using namespace platform::literals;

// The printer's error numbers (the drivers' ErrorTable).
inline constexpr TBlad kPrinterErrorTexts[] = {
    {1, "Nie zainicjalizowany zegar RTC"_cp1250},
    {2, "Błąd bajtu kontrolnego."_cp1250},
    {3, "Nieprawidłowa ilość parametrów"_cp1250},
    {4, "Błąd parametru w sekwencji przesłanej do drukarki."_cp1250},
    {5, "Błąd odczytu Zegara RTC."_cp1250},
    {6, "Błąd operacji z pamięcią fiskalną."_cp1250},
    {7, "Nieprawidłowa data"_cp1250},
    {8, "Błąd operacji – niezerowe totalizery"_cp1250},
    {9, "Błąd operacji wejścia/wyjścia"_cp1250},
    {10, "Przekroczony zakres danych"_cp1250},
    {11, "Nieprawidłowa ilość stawek PTU"_cp1250},
    {12, "Nieprawidłowy nagłówek"_cp1250},
    {13, "Nie można refiskalizować urządzenia"_cp1250},
    {14, "Nie można zapisać nagłówka"_cp1250},
    {15, "Nieprawid?owe linie dodatkowe"_cp1250},
    {16, "Błędna NAZWA (pusta lub za długa)"_cp1250},
    {17, "Błędne oznaczenie ilości (puste lub za długie)."_cp1250},
    {18, "Błędne oznaczenie stawki PTU."_cp1250},
    {19, "Błąd wartości CENA (lub KWOTA w przypadku kaucji)(syntaktyka, zakres lub brak)"_cp1250},
    {20, "Błąd wartości BRUTTO lub RABAT (syntaktyka, zakres lub brak)."_cp1250},
    {21, "Sekwencja odebrana przez drukarkę przy wyłączonym trybie transakcji"_cp1250},
    {22, "Błąd operacji STORNO"_cp1250},
    {23, "Błędna liczba linii (rekordów) paragonu."_cp1250},
    {24, "Przepełnienie bufora drukarki paragonowej"_cp1250},
    {25, "Błędny kod terminala/kasjera (zła długość lub format)"_cp1250},
    {26, "Błąd kwoty WPŁATA (syntaktyka )"_cp1250},
    {27, "Błędna suma całkowita TOTAL lub błędna kwota RABAT."_cp1250},
    {28, "Przepełnienie totalizera dla grupy podatkowej!"_cp1250},
    {29, "Żądanie zakończenia trybu transakcji."_cp1250},
    {30, "błąd kwoty Wypłata (syntaktyka)"_cp1250},
    {31, "Przepełnienie stanu kasy"_cp1250},
    {32, "Ujemny stan kasy został zastąpiony zerowym"_cp1250},
    {33, "Nieprawidłowy tekst zmiany"_cp1250},
    {34, "Nieprawidłowa wartość lub tekst"_cp1250},
    {35, "Zerowe totalizery sprzedaży"_cp1250},
    {36, "Rekord już istnieje"_cp1250},
    {37, "Anulowane przez użytkownika"_cp1250},
    {38, "Nieprawidłowy nazwa"_cp1250},
    {39, "Nieprawidłowy symbol stawki VAT"_cp1250},
    {40, "BRAK NAGŁÓWKA W PAMIĘCI RAM DERUKARKI!"_cp1250},
    {41, "Nieprawidłowy numer kasy"_cp1250},
    {42, "Nieprawidłowy numer kasjera"_cp1250},
    {43, "Nieprawidłowy numer paragonu"_cp1250},
    {44, "Nieprawidłowa nazwa klienta"_cp1250},
    {45, "Nieprawidłowy terminal"_cp1250},
    {46, "Nieprawidłowa nazwa karty kredytowej"_cp1250},
    {47, "Nieprawidłowy numer karty kredytowej"_cp1250},
    {48, "Nieprawidłowy miesiąc ważności karty kredytowej"_cp1250},
    {49, "Nieprawidłowy rok ważności karty kredytowej"_cp1250},
    {50, "Nieprawidłowy kod autoryzacyjny"_cp1250},
    {51, "Nieprawidłowa kwota"_cp1250},
};

// A code with its text in the drivers and, where it words it otherwise, in
// the manager.
struct ConditionText {
    int32_t code;
    const char* text;
    const char* managerText = nullptr;  // nullptr: the same text
};

// The drivers' conditions (the drivers' DriverErrorTable, the manager's
// PrinterErrorTable).
inline constexpr ConditionText kConditionTexts[] = {
    {100, "Dukarka OFF-LINE!!"_cp1250},
    {101,
     "TIMEOUT  .Brak komunikacji z drukarką \r\nlub ustawiono za mały limit czasu "
     "odpowiedzi.\r\nSprawdź stan drukarki i połaczeń\r\nlub ustaw większy limit czasu "
     "odpowiedzi"_cp1250},
    {102, "BRAK PAPIERU W DRUKARCE"_cp1250},
    {103, "BŁĄD MECHANIZMU / STEROWNIKA DRUKARKI!"_cp1250},
    {104, "Wystąpił błąd podczas przetwarzania ostatniego rozkazu."_cp1250},
    {105, "Niezainicjowany port drukarki"_cp1250},
    {106, "Błąd interfejsu. Nie wysłano żadnych danych (WriteStr=0)"_cp1250},
    {107,
     "Niepoprawna odpowiedź z drukarki\r\nSprawdź stan drukarki i połaczeń\r\nlub ustaw "
     "większy limit czasu odpowiedzi"_cp1250},
    {108, ""},
    {109, ""},
    {110, "NASTĄPIŁO UNIEWAŻNIENIE PARAGONU!"_cp1250},
    {111, "Błąd podczas inicjowania portu drukarki."_cp1250},
    {112, "Błąd podczas odczytu parametrów z pliku ini."_cp1250},
    {113, "Brak pliku parametrów.(ledgix.ini)"_cp1250},
    {114, "", "Błąd podczas zapisu parametrów."_cp1250},
    {115, ""},
    {116,
     "Wystąpiła różnica pomiędzy datą ustawioną w komputerze,\r\na datą ustawioną w "
     "drukarce fiskalnej.\r\nParagon nie zostanie wydrukowany. Proszę skorygować "
     "datę."_cp1250},
};

// The manager's conditions (ManagerErrorTable); 208 to 210 have no text.
inline constexpr TBlad kManagerErrorTexts[] = {
    {200, "ledgix.dll: Nie załadowany sterownik lub funkcja nie obsługiwana."_cp1250},
    {201, "ledgix.dll: Brak pliku konfiguracyjnego ledgix.ini w podanej scieżce"_cp1250},
    {202,
     "ledgix.dll: Brak informacji w pliku konfiguracyjnym ledgix.ini\r\no nazwie pliku "
     "sterownika \r\nSekcja Aktywna drukarka"},
    {203, "ledgix.dll: Brak informacji o aktywnej drukarce w pliku konfiguracyjnym ledgix.ini"},
    {204, "ledgix.dll: Brak pliku sterownika w podanej scieżce"_cp1250},
    {205,
     "ledgix.dll: Nie można załadować biblioteki sterownika\r\nmiejsce: ledgix.dll funkcja "
     "dfZaladujDLL.\r\nFunkcja "
     "LoadLibrary zwróciła błąd"_cp1250},
    {206, "ledgix.dll: Brak pliku sterownika w podanej scieżce"_cp1250},
    {207,
     "ledgix.dll: Nie można zmodyfikować pliku konfiguracyjnego ledgix.ini\r\nSprawdź "
     "czy plik nie posiada atrybytu \"tylko do odczytu\""_cp1250},
};

// Returns from the calling function with the code of a step that failed:
// DF_TRY(SendCommand(frame)); in a function that returns a result code.
#define DF_TRY(step)                                                                              \
    do {                                                                                          \
        if (const int32_t df_try_code = (step); df_try_code != ::result::kOk) return df_try_code; \
    } while (0)

// "Kod błędu: " + code + ".  " + text: a code of the tables as every module
// words it (two spaces after the point; nothing after them for no text).
inline std::string describeCode(int32_t code, std::string_view text) {
    return std::string("Kod błędu: "_cp1250) + std::to_string(code) + ".  " + std::string(text);
}

}  // namespace result
