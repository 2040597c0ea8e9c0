#include "manager/error_tables.h"

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace ledgix {
namespace {

const TBlad kManagerErrorTable[] = {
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

const TBlad kPrinterErrorTable[] = {
    {100, "Dukarka OFF-LINE!!"},
    {101,
     "TIMEOUT  .Brak komunikacji z drukarką \r\nlub ustawiono za mały limit czasu "
     "odpowiedzi.\r\nSprawdź stan drukarki i połaczeń\r\nlub ustaw większy limit czasu "
     "odpowiedzi"_cp1250},
    {102, "BRAK PAPIERU W DRUKARCE"},
    {103, "BŁĄD MECHANIZMU / STEROWNIKA DRUKARKI!"_cp1250},
    {104, "Wystąpił błąd podczas przetwarzania ostatniego rozkazu."_cp1250},
    {105, "Niezainicjowany port drukarki"},
    {106, "Błąd interfejsu. Nie wysłano żadnych danych (WriteStr=0)"_cp1250},
    {107,
     "Niepoprawna odpowiedź z drukarki\r\nSprawdź stan drukarki i połaczeń\r\nlub ustaw "
     "większy limit czasu odpowiedzi"_cp1250},
    {110, "NASTĄPIŁO UNIEWAŻNIENIE PARAGONU!"_cp1250},
    {111, "Błąd podczas inicjowania portu drukarki."_cp1250},
    {112, "Błąd podczas odczytu parametrów z pliku ini."_cp1250},
    {113, "Brak pliku parametrów.(ledgix.ini)"_cp1250},
    {114, "Błąd podczas zapisu parametrów."_cp1250},
    {116,
     "Wystąpiła różnica pomiędzy datą ustawioną w komputerze,\r\na datą ustawioną w drukarce "
     "fiskalnej.\r\nParagon nie zostanie wydrukowany. Proszę skorygować datę."_cp1250},
};

template <size_t N>
const char* textOf(const TBlad (&table)[N], int32_t code) {
    for (const TBlad& row : table)
        if (row.code == code) return row.text;
    return "";
}

}  // namespace

bool inManagerTable(int32_t code) {
    return code >= 200 && code <= 210;
}
bool inPrinterTable(int32_t code) {
    return code >= 100 && code <= 116;
}

std::string managerErrorDescription(int32_t code) {
    const char* text =
        inManagerTable(code) ? textOf(kManagerErrorTable, code) : textOf(kPrinterErrorTable, code);
    return "Kod błędu: "_cp1250 + std::to_string(code) + ".  " + text;
}

}  // namespace ledgix
