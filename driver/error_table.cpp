#include "driver/error_table.h"

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace driver {
namespace {

const TBlad kErrorTable[] = {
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

const TBlad kDriverErrorTable[] = {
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
    {114, ""},
    {115, ""},
    {116,
     "Wystąpiła różnica pomiędzy datą ustawioną w komputerze,\r\na datą ustawioną w "
     "drukarce fiskalnej.\r\nParagon nie zostanie wydrukowany. Proszę skorygować "
     "datę."_cp1250},
};

const char* find(std::span<const TBlad> table, int32_t code) {
    for (const TBlad& row : table)
        if (row.code == code) return row.text;
    return nullptr;
}

}  // namespace

std::span<const TBlad> errorTable() {
    return kErrorTable;
}
std::span<const TBlad> driverErrorTable() {
    return kDriverErrorTable;
}

std::string errorText(int32_t code, const ErrorTables& tables) {
    if (code == 0) return "0 : Brak błędów."_cp1250;
    const char* text = find(tables.extra, code);
    if (text == nullptr) text = find(tables.printer, code);
    if (text == nullptr) text = find(tables.driver, code);
    if (text == nullptr) return std::string("Niezdefiniowany błąd: "_cp1250) + std::to_string(code);
    return std::string("Kod błędu: "_cp1250) + std::to_string(code) + ".  " + text;
}

}  // namespace driver
