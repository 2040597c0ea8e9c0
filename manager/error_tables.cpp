#include "manager/error_tables.h"

namespace ledgix {
namespace {

const TBlad kManagerErrorTable[] = {
    {200,
     "ledgix.dll: Nie za\xB3"
     "adowany sterownik lub funkcja nie obs\xB3ugiwana."},
    {201,
     "ledgix.dll: Brak pliku konfiguracyjnego ledgix.ini w podanej scie\xBF"
     "ce"},
    {202,
     "ledgix.dll: Brak informacji w pliku konfiguracyjnym ledgix.ini\r\no nazwie pliku "
     "sterownika \r\nSekcja Aktywna drukarka"},
    {203, "ledgix.dll: Brak informacji o aktywnej drukarce w pliku konfiguracyjnym ledgix.ini"},
    {204,
     "ledgix.dll: Brak pliku sterownika w podanej scie\xBF"
     "ce"},
    {205,
     "ledgix.dll: Nie mo\xBFna za\xB3"
     "adowa\xE6 biblioteki sterownika\r\nmiejsce: ledgix.dll funkcja dfZaladujDLL.\r\nFunkcja "
     "LoadLibrary zwr\xF3"
     "ci\xB3"
     "a b\xB3\xB9"
     "d"},
    {206,
     "ledgix.dll: Brak pliku sterownika w podanej scie\xBF"
     "ce"},
    {207,
     "ledgix.dll: Nie mo\xBFna zmodyfikowa\xE6 pliku konfiguracyjnego ledgix.ini\r\nSprawd\x9F "
     "czy plik nie posiada atrybytu \"tylko do odczytu\""},
};

const TBlad kPrinterErrorTable[] = {
    {100, "Dukarka OFF-LINE!!"},
    {101,
     "TIMEOUT  .Brak komunikacji z drukark\xB9 \r\nlub ustawiono za ma\xB3y limit czasu "
     "odpowiedzi.\r\nSprawd\x9F stan drukarki i po\xB3"
     "acze\xF1\r\nlub ustaw wi\xEAkszy limit czasu odpowiedzi"},
    {102, "BRAK PAPIERU W DRUKARCE"},
    {103,
     "B\xA3\xA5"
     "D MECHANIZMU / STEROWNIKA DRUKARKI!"},
    {104,
     "Wyst\xB9pi\xB3 b\xB3\xB9"
     "d podczas przetwarzania ostatniego rozkazu."},
    {105, "Niezainicjowany port drukarki"},
    {106,
     "B\xB3\xB9"
     "d interfejsu. Nie wys\xB3"
     "ano \xBF"
     "adnych danych (WriteStr=0)"},
    {107,
     "Niepoprawna odpowied\x9F z drukarki\r\nSprawd\x9F stan drukarki i po\xB3"
     "acze\xF1\r\nlub ustaw wi\xEAkszy limit czasu odpowiedzi"},
    {110, "NAST\xA5PI\xA3O UNIEWA\xAFNIENIE PARAGONU!"},
    {111,
     "B\xB3\xB9"
     "d podczas inicjowania portu drukarki."},
    {112,
     "B\xB3\xB9"
     "d podczas odczytu parametr\xF3w z pliku ini."},
    {113, "Brak pliku parametr\xF3w.(ledgix.ini)"},
    {114,
     "B\xB3\xB9"
     "d podczas zapisu parametr\xF3w."},
    {116,
     "Wyst\xB9pi\xB3"
     "a r\xF3\xBFnica pomi\xEA"
     "dzy dat\xB9 ustawion\xB9 w komputerze,\r\na dat\xB9 ustawion\xB9 w drukarce "
     "fiskalnej.\r\nParagon nie zostanie wydrukowany. Prosz\xEA skorygowa\xE6 dat\xEA."},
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
    return "Kod b\xB3\xEA"
           "du: " +
           std::to_string(code) + ".  " + text;
}

}  // namespace ledgix
