#include "driver/status_bits.h"

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace driver {

EnqStatus decodeEnq(uint8_t status) {
    return {(status & 0x08) != 0, (status & 0x04) != 0, (status & 0x02) != 0, (status & 0x01) != 0};
}

DleStatus decodeDle(uint8_t status) {
    return {(status & 0x04) != 0, (status & 0x02) != 0, (status & 0x01) != 0};
}

std::string enqBitTexts(uint8_t status) {
    EnqStatus s = decodeEnq(status);
    std::string text;
    text += s.fiscalMode ? "Drukarka w trybie FISKALNYM"_cp1250
                         : "Drukarka w trybie SZKOLENIOWYM"_cp1250;
    text += '\r';
    text += s.commandOk ? "Ostatni rozkaz: OK"_cp1250 : "Błąd podczas ostatniego rozkazu"_cp1250;
    text += '\r';
    text += s.inTransaction ? "Drukarka JEST w trybie transakcji"_cp1250
                            : "Drukarka NIE JEST trybie transakcji"_cp1250;
    text += '\r';
    text += s.transactionOk ? "Ostatnia transakcja: OK"_cp1250
                            : "Błąd podczas ostatniej transakcji"_cp1250;
    text += '\r';
    return text;
}

std::string dleBitTexts(uint8_t status) {
    DleStatus s = decodeDle(status);
    std::string text;
    text += s.online ? "Tryb ON-LINE"_cp1250 : "Tryb OFF-LINE!!!"_cp1250;
    text += '\r';
    text += s.paperOut ? "Brak papieru!!!"_cp1250 : "Papier: OK"_cp1250;
    text += '\r';
    text += s.mechanismError ? "Bład mechanizmu/sterownika"_cp1250
                             : "Stan mechanizmu/sterownika: OK"_cp1250;
    text += '\r';
    return text;
}

}  // namespace driver
