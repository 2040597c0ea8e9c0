/*
 * Reads the host's ini receipt document into TPOSNETParagon. It first counts the numbered item,
 * deposit and payment sections and rejects the document when any count exceeds the model's arrays.
 * It then fills the footer counts and sum, each entry, and finally the tendered amount, number and
 * names. Texts go through toMazovia here only when the profile's frames do not convert them. The
 * change comes last, from the tendered amount, or zero when none is given.
 */
#include "driver/receipt_document.h"

#include <algorithm>
#include <cctype>

#include "driver/frame_codec.h"
#include "platform/regional_settings.h"

namespace driver {
namespace {

using platform::docReadFloat;
using platform::docReadInteger;
using platform::docReadString;

constexpr int32_t kTooMany = code::kTooManyLines;
constexpr int32_t kBadTender = code::kBadTendered;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Counts the numbered sections prefix1, prefix2, ... up to the first whose key
// is empty; -1 when there are more than max.
int32_t countEntries(const DfDokument* doc, const std::string& prefix, const char* key,
                     int32_t max) {
    // Example with max 5: P1 to P5 filled and P6 empty give 5; P6 filled reaches i = 6 > 5 and
    // gives -1. The check follows the empty test, so exactly max entries pass.
    for (int32_t i = 1;; ++i) {
        std::string section = prefix + std::to_string(i);
        if (docReadString(doc, section.c_str(), key, "").empty()) return i - 1;
        if (i > max) return -1;
    }
}

}  // namespace

int32_t ReadReceipt(const DfDokument* doc, TPOSNETParagon& model, const PrinterProfile& profile) {
    if (doc == nullptr || doc->ops == nullptr) return code::kNoDocument;
    auto text = [&](const std::string& section, const char* key) {
        std::string value = docReadString(doc, section.c_str(), key, "");
        return profile.framesConvertTexts ? value : toMazovia(value);
    };

    // Items use the bare sections "1", "2", ... keyed by TOWAR.
    int32_t items = countEntries(doc, "", "TOWAR", TPOSNETParagon::kMaxItems);
    int32_t deposits = countEntries(doc, "K", "TYP", TPOSNETParagon::kMaxDeposits);
    int32_t payments = countEntries(doc, "P", "KWOTA PLATN", TPOSNETParagon::kMaxPayments);
    if (items < 0 || deposits < 0 || payments < 0) return kTooMany;

    TStopkaParagonu& footer = model.Stopka;
    model.LiczbaPozycji = items;
    double change = docReadFloat(doc, "STOPKA", "RESZTA", -1);
    // A missing RESZTA reads as -1, so the marker is "0;".
    footer.ZnacznikReszty = change > 0 ? "1;" : "0;";
    footer.LiczbaKaucjiP = footer.LiczbaKaucjiZ = 0;
    for (int32_t i = 1; i <= deposits; ++i) {
        std::string kind = upper(docReadString(doc, ("K" + std::to_string(i)).c_str(), "TYP", ""));
        (kind == "P" ? footer.LiczbaKaucjiP : footer.LiczbaKaucjiZ) += 1;
    }
    footer.LiczbaPlatnosci = payments;
    model.Suma = docReadFloat(doc, "NAGLOWEK", "SUMA", 0);

    for (int32_t i = 1; i <= items; ++i) {
        std::string section = std::to_string(i);
        // Entries start at 1, and the counts were capped at each array's bound, so i stays in
        // range.
        TPozycjaParagonu& item = model.Pozycje[static_cast<size_t>(i)];
        item.Lp = i;
        item.Towar = text(section, "TOWAR");
        item.VatNr = docReadInteger(doc, section.c_str(), "VAT_NR", -1);
        item.Cena = docReadFloat(doc, section.c_str(), "CENA", 0);
        item.Ilosc = docReadFloat(doc, section.c_str(), "ILOSC", 0);
        item.Wart = docReadFloat(doc, section.c_str(), "WART", 0);
    }
    for (int32_t i = 1; i <= deposits; ++i) {
        std::string section = "K" + std::to_string(i);
        TKaucjaParagonu& deposit = model.Kaucje[static_cast<size_t>(i)];
        deposit.Nr = i;
        deposit.Kwota = docReadFloat(doc, section.c_str(), "KWOTA", 0);
        deposit.Ilosc = docReadInteger(doc, section.c_str(), "ILOSC", 0);
        // TYP is non-empty for every counted deposit, so [0] is its first letter.
        deposit.Typ = upper(docReadString(doc, section.c_str(), "TYP", ""))[0];
    }
    for (int32_t i = 1; i <= payments; ++i) {
        std::string section = "P" + std::to_string(i);
        TPlatnosci& payment = model.Platnosci[static_cast<size_t>(i)];
        payment.Typ = docReadInteger(doc, section.c_str(), "TYP PLATN", 0);
        payment.Nazwa = text(section, "NAZWA PLATN");
        payment.Kwota = docReadFloat(doc, section.c_str(), "KWOTA PLATN", 0);
    }

    std::string tendered = docReadString(doc, "STOPKA", "ZAPLACONO", "");
    // Spaces and the 0xA0 byte are removed so a grouped amount such as "1 250,00" parses.
    std::erase_if(tendered, [](char c) { return c == ' ' || c == '\xA0'; });
    if (tendered.empty()) {
        // No tendered amount means exact payment, so the change below is zero.
        footer.Zaplacono = model.Suma;
    } else if (!platform::parseSystemNumber(tendered, footer.Zaplacono)) {
        // Returns before the number and names are read, leaving the model partly filled.
        return kBadTender;
    }

    footer.Numer = docReadString(doc, "STOPKA", "NUMER", "");
    if (profile.numberSlashesToBackslashes)
        std::replace(footer.Numer.begin(), footer.Numer.end(), '/', '\\');
    footer.Stanowisko = text("STOPKA", "STANOWISKO");
    footer.Obslugujacy = text("STOPKA", "OBSLUGUJACY");
    footer.Uzytkownik = text("STOPKA", "UZYTKOWNIK");
    // Example: Suma 47.30 and ZAPLACONO "50,00" under a comma separator give a change of 2.70.
    footer.Reszta = footer.Zaplacono - model.Suma;
    return code::kOk;
}

}  // namespace driver
