// The receipt document (an ini document the host fills) read into the receipt
// model that the print sequence works from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "driver/printer_profile.h"
#include "platform/ini_document.h"

namespace driver {

struct TStopkaParagonu {
    double Zaplacono = 0;         // amount tendered
    double Reszta = 0;            // change: Zaplacono - Suma
    std::string Numer;            // document number
    std::string Stanowisko;       // station
    std::string Obslugujacy;      // person serving
    std::string Uzytkownik;       // read, not printed
    int32_t LiczbaKaucjiP = 0;    // deposit entries of kind P
    int32_t LiczbaKaucjiZ = 0;    // the other deposit entries
    int32_t LiczbaPlatnosci = 0;  // payment entries
    std::string ZnacznikReszty;   // "1;" when "RESZTA" is above zero, else "0;"
};

struct TPozycjaParagonu {
    int32_t Lp = 0;
    std::string Towar;
    int32_t VatNr = 0;  // tax-rate slot, 1 = A
    double Cena = 0;
    double Ilosc = 0;
    double Wart = 0;
};

struct TKaucjaParagonu {
    int32_t Nr = 0;
    double Kwota = 0;   // amount for all units
    int32_t Ilosc = 0;  // units
    char Typ = 0;       // 'P' or 'Z' (first letter of the upper-cased kind)
};

struct TPlatnosci {
    int32_t Typ = 0;  // payment-form code
    std::string Nazwa;
    double Kwota = 0;
};

// Entries start at index 1; index 0 is never used.
struct TPOSNETParagon {
    static constexpr int32_t kMaxItems = 255;
    static constexpr int32_t kMaxDeposits = 32;
    static constexpr int32_t kMaxPayments = 5;

    TStopkaParagonu Stopka;
    double Suma = 0;
    int32_t LiczbaPozycji = 0;
    std::array<TPozycjaParagonu, kMaxItems + 1> Pozycje;
    std::array<TKaucjaParagonu, kMaxDeposits + 1> Kaucje;
    std::array<TPlatnosci, kMaxPayments + 1> Platnosci;

    int32_t depositCount() const { return Stopka.LiczbaKaucjiP + Stopka.LiczbaKaucjiZ; }
};

// Fills the model from the document. 0; -400 without a document; 23 when the
// document holds more items, deposits or payments than the model (nothing is
// cut off); 26 when "ZAPLACONO" is not a number.
int32_t ReadReceipt(const DfDokument* document, TPOSNETParagon& model,
                    const PrinterProfile& profile);

}  // namespace driver
