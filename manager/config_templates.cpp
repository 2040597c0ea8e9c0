/*
 * Holds the built-in configuration files as in-program text and looks them up by list position or
 * by resource name. kTemplates pairs each name with the full text of a file. Each text has an
 * active-printer section with maker, model, name, driver file and driver path, plus a section
 * named after that printer with the same details and its port, speed and time-out settings.
 * templateName maps a position to a name, findTemplate scans the table by name, and loadTemplate
 * copies a found text or throws. The table is constant data, so lookups share no changing state
 * and need no order of calls.
 */
#include "manager/config_templates.h"

#include <stdexcept>

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace ledgix {
namespace {

// One table entry; both views refer to string literals, so they stay valid for the whole run and
// callers may keep them.
struct Resource {
    // Compared exactly by findTemplate, case included, e.g. "LEDGIX_PEMLO".
    std::string_view name;
    // The complete file text with its CR LF line ends; built from a literal, so it runs up to the
    // terminating null, whether or not a final line break is present.
    std::string_view bytes;
};

// clang-format off
const Resource kTemplates[kTemplateCount] = {
    {"LEDGIX_PEMLO",
     std::string_view(
     "[Aktywna drukarka]\r\n"
     "Producent=POSNET\r\n"
     "Model=POSNET PEMLO\r\n"
     "Plik sterownika=pemlo.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiruracyjny=pemlo.ini\r\n"
     "Nazwa=POSNET PEMLO\r\n"
     "[POSNET PEMLO]\r\n"
     "Producent=POSNET\r\n"
     "Model=POSNET PEMLO\r\n"
     "Plik sterownika=pemlo.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiruracyjny=pemlo.ini\r\n"
     "Nazwa=POSNET PEMLO\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600\r\n"
     "Time out wysylania=8\r\n"
     "Time out odbierania=8\r\n"
     "Tryb obslugi bledow=1\r\n"
     "1=2200\r\n"
     "2=700\r\n"
     "3=0\r\n"
     "4=300\r\n"
     "5=\r\n"
     "6=\r\n"
     "7=-1\r\n"
     )},
    {"LEDGIX_TIRVAN",
     std::string_view(
     "[Aktywna drukarka]\r\n"
     "Producent=POSNET\r\n"
     "Model=TIRVAN\r\n"
     "Plik sterownika=tirvan.dll\r\n"
     "Pelna sciezka=C:\\Trovask\\DRUKFISK\\\r\n"
     "Plik konfiruracyjny=tirvan.ini\r\n"
     "Nazwa=POSNET TIRVAN\r\n"
     "[POSNET TIRVAN]\r\n"
     "Producent=POSNET\r\n"
     "Model=TIRVAN\r\n"
     "Plik sterownika=tirvan.dll\r\n"
     "Pelna sciezka=C:\\Trovask\\DRUKFISK\\\r\n"
     "Plik konfiruracyjny=tirvan.ini\r\n"
     "Nazwa=POSNET TIRVAN\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600\r\n"
     "Time out wysylania=8\r\n"
     "Time out odbierania=8\r\n"
     "Tryb obslugi bledow=1\r\n"
     "1=2200\r\n"
     "2=700\r\n"
     "3=0\r\n"
     "4=300\r\n"
     "5=\r\n"
     "6=\r\n"
     "7=-1\r\n"
     )},
    {"LEDGIX_GLASKET",
     std::string_view(
     "[Aktywna drukarka]\r\n"
     "Producent=ELZAB\r\n"
     "Model=OMEGA\r\n"
     "Nazwa=ELZAB OMEGA\r\n"
     "Plik sterownika=glasket.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiguracyjny=glasket.ini\r\n"
     "[ELZAB OMEGA]\r\n"
     "Producent=ELZAB\r\n"
     "Model=OMEGA\r\n"
     "Nazwa=ELZAB OMEGA\r\n"
     "Plik sterownika=glasket.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiguracyjny=glasket.ini\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600\r\n"
     "Time out wysylania=2\r\n"
     "Time out odbierania=2\r\n"
     "1=2200\r\n"
     "2=700\r\n"
     "3=0\r\n"
     "4=\r\n"
     "5=-1\r\n"
     "6=\r\n"
     "7="  // no line break after the last line
     )},
    {"LEDGIX_HOVRIN",
     std::string_view(
     "[Aktywna drukarka]\r\n"
     "Producent=ELZAB\r\n"
     "Model=OMEGA2001\r\n"
     "Nazwa=ELZAB OMEGA2001\r\n"
     "Plik sterownika=hovrin.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiguracyjny=hovrin.ini\r\n"
     "[ELZAB OMEGA2001]\r\n"
     "Producent=ELZAB\r\n"
     "Model=OMEGA2001\r\n"
     "Nazwa=ELZAB OMEGA2001\r\n"
     "Plik sterownika=hovrin.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiguracyjny=hovrin.ini\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600    \r\n"
     "Time out wysylania=2\r\n"
     "Time out odbierania=2\r\n"
     "1=2200\r\n"
     "2=700\r\n"
     "3=0\r\n"
     "4=300\r\n"
     "5=-1\r\n"
     "6=\r\n"
     "7=\r\n"
     )},
    {"LEDGIX_KAVREL",
     std::string_view(
     "[OPTIMUS VIVO]\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600\r\n"
     "Time out wysylania=8\r\n"
     "Time out odbierania=8\r\n"
     "Tryb obslugi bledow=1\r\n"
     "Nazwa=OPTIMUS VIVO\r\n"
     "Producent=OPTIMUS\r\n"
     "Model=VIVO\r\n"
     "Pelna sciezka=C:\\Projekty\\Trovask_1_00\\DRUKFISK\\\r\n"
     "Plik sterownika=kavrel.dll\r\n"
     "[Aktywna drukarka]\r\n"
     "Producent=OPTIMUS\r\n"
     "Model=VIVO\r\n"
     "Nazwa=OPTIMUS VIVO\r\n"
     "Plik sterownika=kavrel.dll\r\n"
     "Pelna sciezka=C:\\Projekty\\Trovask_1_00\\DRUKFISK\\\r\n"
     )},
    {"LEDGIX_SODRIN",
     std::string_view(
     "[Aktywna drukarka]\r\n"
     "Producent=Posnet\r\n"
     "Model=THERMAL\r\n"
     "Plik sterownika=sodrin.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiruracyjny=sodrin.ini\r\n"
     "Nazwa=POSNET THERMAL\r\n"
     "[POSNET THERMAL]\r\n"
     "Producent=Posnet\r\n"
     "Model=THERMAL\r\n"
     "Plik sterownika=sodrin.dll\r\n"
     "Pelna sciezka=C:\\Pellino\\DRUKFISK\\\r\n"
     "Plik konfiruracyjny=sodrin.ini\r\n"
     "Nazwa=POSNET THERMAL\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600\r\n"
     "Time out wysylania=8\r\n"
     "Time out odbierania=8\r\n"
     "Tryb obslugi bledow=1\r\n"
     )},
    {"LEDGIX_QUINDLE",
     std::string_view(
     "[POSNET THERMAL]\r\n"
     "Nr portu=1\r\n"
     "Szybkosc transmisji=9600\r\n"
     "Time out wysylania=8\r\n"
     "Time out odbierania=8\r\n"
     "Tryb obslugi bledow=1\r\n"
     "Nazwa=POSNET THERMAL\r\n"
     "Producent=POSNET\r\n"
     "Model=THERMAL\r\n"
     "Pelna sciezka=D:\\Projekty\\Trovask_1_00\\DRUKFISK\\\r\n"
     "Plik sterownika=quindle.dll\r\n"
     "[COM1]\r\n"
     "Nazwa=POSNET THERMAL\r\n"
     "[Aktywna drukarka]\r\n"
     "Producent=POSNET\r\n"
     "Model=THERMAL\r\n"
     "Nazwa=POSNET THERMAL\r\n"
     "Plik sterownika=quindle.dll\r\n"
     "Pelna sciezka=D:\\Projekty\\Trovask_1_00\\DRUKFISK\\\r\n"
     )},
};
// clang-format on

}  // namespace

// Range-checked: e.g. 7 or -1 gives an empty view, and findTemplate reports that as not found
// because every table name is non-empty.
std::string_view templateName(int index) {
    if (index < 0 || index >= kTemplateCount) return {};
    return kTemplates[index].name;
}

std::optional<std::string_view> findTemplate(std::string_view resourceName) {
    // Linear scan over the seven entries; the names are all distinct, so at most one entry can
    // match.
    for (const Resource& r : kTemplates)
        if (r.name == resourceName) return r.bytes;
    return std::nullopt;
}

std::string loadTemplate(std::string_view resourceName) {
    auto bytes = findTemplate(resourceName);
    // Unlike findTemplate, a miss throws here; the message is Windows-1250 from the _cp1250
    // literal.
    if (!bytes) throw std::runtime_error("Błąd podczas odczytu zasobu aplikacji."_cp1250);
    // Copies the bytes, so the caller owns a string it may change while the table stays as it is.
    return std::string(*bytes);
}

}  // namespace ledgix
