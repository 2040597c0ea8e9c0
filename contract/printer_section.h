// The keys of a printer section of ledgix.ini, which the manager and the
// drivers both read and write, and the reads and writes of the leading
// settings they share (in the order the file keeps them).
#pragma once

#include <cstdint>
#include <string>

#include "contract/records.h"
#include "platform/ini_file.h"

namespace printer_section {

inline constexpr const char* kPortNumber = "Nr portu";
inline constexpr const char* kBaudRate = "Szybkosc transmisji";
inline constexpr const char* kSendTimeout = "Time out wysylania";
inline constexpr const char* kReceiveTimeout = "Time out odbierania";
inline constexpr const char* kErrorMode = "Tryb obslugi bledow";
inline constexpr const char* kName = "Nazwa";
inline constexpr const char* kMaker = "Producent";
inline constexpr const char* kModel = "Model";
inline constexpr const char* kDriverPath = "Pelna sciezka";
inline constexpr const char* kDriverFile = "Plik sterownika";

// Reads the settings up to PrinterModel; a missing key (or an integer key that
// is not a number) takes the value of `defaults`. The port number keeps only
// its low 8 bits.
inline void readLeadingSettings(const platform::IniFile& ini, const std::string& section,
                                const TParametry& defaults, TParametry& out) {
    out.PortNumber =
        static_cast<uint8_t>(ini.readInteger(section, kPortNumber, defaults.PortNumber));
    out.BaudRate = ini.readInteger(section, kBaudRate, defaults.BaudRate);
    out.SendTimeout = ini.readInteger(section, kSendTimeout, defaults.SendTimeout);
    out.ReceiveTimeout = ini.readInteger(section, kReceiveTimeout, defaults.ReceiveTimeout);
    out.ErrorMode = ini.readInteger(section, kErrorMode, defaults.ErrorMode);
    out.PrinterName = ini.readString(section, kName, defaults.PrinterName);
    out.PrinterMaker = ini.readString(section, kMaker, defaults.PrinterMaker);
    out.PrinterModel = ini.readString(section, kModel, defaults.PrinterModel);
}

// Writes the settings up to PrinterModel, integers first; throws IniError.
inline void writeLeadingSettings(platform::IniFile& ini, const std::string& section,
                                 const TParametry& values) {
    ini.writeInteger(section, kPortNumber, values.PortNumber);
    ini.writeInteger(section, kBaudRate, values.BaudRate);
    ini.writeInteger(section, kSendTimeout, values.SendTimeout);
    ini.writeInteger(section, kReceiveTimeout, values.ReceiveTimeout);
    ini.writeInteger(section, kErrorMode, values.ErrorMode);
    ini.writeString(section, kName, values.PrinterName);
    ini.writeString(section, kMaker, values.PrinterMaker);
    ini.writeString(section, kModel, values.PrinterModel);
}

}  // namespace printer_section
