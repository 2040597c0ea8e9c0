/*
 * Decodes the ENQ and DLE status bytes into flags and turns them into the CR-ended lines of a
 * status message. The text for each bit's value comes from code page 1250 literals.
 */
#include "driver/status_bits.h"

#include <initializer_list>

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace driver {

EnqStatus decodeEnq(uint8_t status) {
    // Bits above 3 are ignored: 0x0E gives fiscal mode, command ok and in transaction, with the
    // last transaction not ok.
    return {(status & 0x08) != 0, (status & 0x04) != 0, (status & 0x02) != 0, (status & 0x01) != 0};
}

DleStatus decodeDle(uint8_t status) {
    // Only bits 0 to 2 count: 0x06 gives online and paper out.
    return {(status & 0x04) != 0, (status & 0x02) != 0, (status & 0x01) != 0};
}

namespace {

// One line of the status message: the text for the bit's value, then CR.
struct BitLine {
    bool set;
    const char* whenSet;
    const char* whenClear;
};

std::string bitLines(std::initializer_list<BitLine> lines) {
    std::string text;
    for (const BitLine& line : lines) {
        // The lines follow the order of the list, and the callers list the highest bit first.
        text += line.set ? line.whenSet : line.whenClear;
        text += '\r';
    }
    return text;
}

}  // namespace

std::string enqBitTexts(uint8_t status) {
    const EnqStatus s = decodeEnq(status);
    return bitLines({
        {s.fiscalMode, "Drukarka w trybie FISKALNYM"_cp1250,
         "Drukarka w trybie SZKOLENIOWYM"_cp1250},
        {s.commandOk, "Ostatni rozkaz: OK"_cp1250, "Błąd podczas ostatniego rozkazu"_cp1250},
        {s.inTransaction, "Drukarka JEST w trybie transakcji"_cp1250,
         "Drukarka NIE JEST trybie transakcji"_cp1250},
        {s.transactionOk, "Ostatnia transakcja: OK"_cp1250,
         "Błąd podczas ostatniej transakcji"_cp1250},
    });
}

std::string dleBitTexts(uint8_t status) {
    const DleStatus s = decodeDle(status);
    return bitLines({
        {s.online, "Tryb ON-LINE"_cp1250, "Tryb OFF-LINE!!!"_cp1250},
        {s.paperOut, "Brak papieru!!!"_cp1250, "Papier: OK"_cp1250},
        {s.mechanismError, "Bład mechanizmu/sterownika"_cp1250,
         "Stan mechanizmu/sterownika: OK"_cp1250},
    });
}

}  // namespace driver
