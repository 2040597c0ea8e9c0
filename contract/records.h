// Records shared by the manager and the drivers.
#pragma once

#include <cstdint>
#include <string>

// One row of an error table: a code and its text (Windows-1250).
struct TBlad {
    int32_t code;
    const char* text;
};

// The settings of one printer section of ledgix.ini. The drivers embed the
// same record and use its fields up to PrinterModel; DriverPath and DriverFile
// are the manager's.
struct TParametry {
    uint8_t PortNumber = 0;      // "Nr portu", cut to its low 8 bits
    int32_t BaudRate = 0;        // "Szybkosc transmisji"
    int32_t SendTimeout = 0;     // "Time out wysylania", seconds
    int32_t ReceiveTimeout = 0;  // "Time out odbierania", seconds
    int32_t ErrorMode = 0;       // "Tryb obslugi bledow"
    std::string Unnamed;         // never read or written
    std::string PrinterName;     // "Nazwa"
    std::string PrinterMaker;    // "Producent"
    std::string PrinterModel;    // "Model"
    std::string DriverPath;      // "Pelna sciezka"
    std::string DriverFile;      // "Plik sterownika"
};
