/*
 * Holds the printer's own error numbers with their texts in a fixed array and hands the array out
 * as a read-only span. Each text is stored in Windows-1250 through the _cp1250 literal. The
 * printer profile lists this table last, after the two shared error tables.
 */
#include "drivers/kavrel/vivo_error_table.h"

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace kavrel {
namespace {

// Each entry pairs an error number with its text. The numbers rise from 15 to 9999 with none
// repeated, 36 entries in all.
const TBlad kVivoErrors[] = {
    {15, "Nieprawidłowe linie dodatkowe"_cp1250},
    {114, "Błąd podczas zapisu parametrów."_cp1250},
    {1000, "Błąd inicjalizacji"_cp1250},
    {1001, "Uszkodzenie pamięci RAM"_cp1250},
    {1002, "Paragon jest już rozpoczęty"_cp1250},
    {1003, "Brak identyfikatora stawki PTU"_cp1250},
    {1004, "Nieprawidłowy rabat"_cp1250},
    {1005, "Nieprawidłowe dane"_cp1250},
    {1006, "Drukarka nie jest w trybie fiskalnym"_cp1250},
    {1007, "Nie zaprogramowane stawki PTU"_cp1250},
    {1008, "Pamięć fiskalna pełna"_cp1250},
    {1009, "Nieprawidłowa suma kontrolna pamięci RAM"_cp1250},
    {1010, "Nieprawidłowa suma kontrolna bazy danych"_cp1250},
    {1011, "Nieprawidłowa suma kontrolna nagłówka"_cp1250},
    {1012, "Nieprawidłowa suma kontrolna nazwy kasjera"_cp1250},
    {1013, "Nieprawidłowa suma kontrolna numeru kasy"_cp1250},
    {1014, "Nie powiodło się uaktualnienie danych"_cp1250},
    {1015, "Nie zaprogramowany numer unikatowy"_cp1250},
    {1016, "Brak pamięci fiskalnej"_cp1250},
    {1017, "Brak mechanizmu drukującego"_cp1250},
    {1018, "Brak wyświetlacza"_cp1250},
    {1019, "Pamięć fiskalna została wymieniona"_cp1250},
    {1020, "Identyczne stawki PTU są już zaprogramowane"_cp1250},
    {1021, "Urządzenie jest w trybie tylko do odczytu"_cp1250},
    {1022, "Nierozpoznany rozkaz"_cp1250},
    {1023, "Nieprawidłowy rozkaz"_cp1250},
    {1024, "Nieprawidłowy zakres raportu"_cp1250},
    {1025, "Brak danych raportu w podanym zakresie"_cp1250},
    {1026, "Przepełnienie bufora transmisji"_cp1250},
    {1027, "Nie zakończony tryb fiskalny"_cp1250},
    {1028, "Uszkodzenie pamięci fiskalnej"_cp1250},
    {1029, "Przekroczony limit ograniczeń pamięci fiskalnej"_cp1250},
    {1030, "Uszkodzona mapa pamięci fiskalnej"_cp1250},
    {1031, "Rozkaz wysłany w niewłaściwym trybie"_cp1250},
    {1032, "Nieprawidłowy wskaźnik ramki"_cp1250},
    {9999, "Błąd fatalny"_cp1250},
};

}  // namespace

// The span's size is deduced from the array, and it points at storage that lives for the whole
// program, so callers may keep it.
std::span<const TBlad> vivoErrorTable() {
    return kVivoErrors;
}

}  // namespace kavrel
