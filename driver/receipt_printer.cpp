// The receipt sequence: paper check, open transaction, error mode, start
// frame, item lines, closing frame, and the cancel after a refusal.
#include "driver/receipt_printer.h"

#include <cmath>
#include <memory>

#include "contract/printer_commands.h"
#include "driver/frame_codec.h"
#include "driver/number_format.h"
#include "driver/zaokraglij.h"

namespace driver {
namespace {

namespace cmd = printer_command;

// Rounds to the nearest hundredth in the current rounding mode, so the declared and paid sums
// compare at cent precision: 29.999999 becomes 30.00.
double cents(double value) {
    return std::nearbyint(value * 100.0) / 100.0;
}

// The kept part of a long document number: from its first digit on.
std::string shortenedNumber(const std::string& number) {
    // Up to 10 characters stay whole. A longer number loses what comes before its first digit, so
    // "PAR-00012345" becomes "00012345". A number with no digit stays whole.
    if (number.size() <= 10) return number;
    size_t digit = number.find_first_of("0123456789");
    return digit == std::string::npos ? number : number.substr(digit);
}

// The unit amount of a deposit entry as the model sends it.
double depositAmount(const TKaucjaParagonu& deposit, const PrinterProfile& profile) {
    // A total of 1.50 over 3 units gives 0.50. In PrintReceipt, checkPrintable rejects 0 units
    // under the same flag before any closing payload is built.
    if (!profile.depositUnitAmounts) return deposit.Kwota;
    return Zaokraglij(deposit.Kwota / deposit.Ilosc, 2);
}

}  // namespace

std::string amountField(double value) {
    std::string text = formatAmount(value);
    return text == "0.00" ? "0" : text;
}

std::string textField(std::string_view text, std::size_t maxLength) {
    // Cutting before replacing keeps the length. CR, ESC and other bytes below 0x20, and DEL,
    // cannot reach a frame, while bytes from 0x80 up pass unchanged.
    std::string field(text.substr(0, maxLength));
    for (char& c : field)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return field;
}

std::string startPayload(const TPOSNETParagon& model, const PrinterProfile& profile) {
    return (profile.startSendsItemCount ? std::to_string(model.LiczbaPozycji) : "0") +
           cmd::kReceiptStart;
}

std::string itemLinePayload(const TPozycjaParagonu& item) {
    // A slot outside the printable letters would put a control byte into the frame.
    const int64_t letter = 64 + int64_t{item.VatNr};
    const char taxLetter = letter >= 0x21 && letter <= 0x7E ? static_cast<char>(letter) : '?';
    std::string payload = std::to_string(item.Lp) + cmd::kItemLine;
    payload += trimmed(fixedField(textField(item.Towar, item.Towar.size()), 40));
    payload += ctrl::CR;
    payload += formatQuantity(item.Ilosc);
    payload += ctrl::CR;
    payload += taxLetter;
    // Item amounts always carry two decimals; only the closing frame's amount
    // part writes zero as "0".
    payload += "/" + formatAmount(item.Cena) + "/" + formatAmount(item.Wart) + "/";
    return payload;
}

std::string closingPayload(const TPOSNETParagon& model, const PrinterProfile& profile) {
    const TStopkaParagonu& footer = model.Stopka;
    const int32_t payments = footer.LiczbaPlatnosci;
    double paid = 0;
    for (int32_t i = 1; i <= payments; ++i) paid += model.Platnosci[static_cast<size_t>(i)].Kwota;
    // Rounding both sides first keeps float noise in the payment sum from becoming a cash
    // remainder. For example, 50.00 declared with one 30.00 card payment leaves 20.00, which sets
    // the cash flag and is sent as the cash amount.
    const double difference = cents(footer.Zaplacono) - cents(paid);
    const bool cash = payments == 0 || difference != 0;
    // Only the exact text "1;" lets the change amount be sent; the flag in the parameters is just
    // the text's first character.
    const bool change = footer.ZnacznikReszty == "1;";

    // The parameters run in this order: the profile's fixed part, the P and Z deposit counts, 1,
    // the payment count, the change flag and the cash flag. Then come the payment types joined by
    // ';', or a lone 0 when there are none, and then the closing command.
    std::string p = profile.closingFixedParameters;
    p += std::to_string(footer.LiczbaKaucjiP) + ";" + std::to_string(footer.LiczbaKaucjiZ) + ";1;";
    p += std::to_string(payments) + ";";
    p += profile.closingSendsChange ? footer.ZnacznikReszty.substr(0, 1) : "0";
    p += ";";
    p += cash ? "1;" : "0;";
    if (payments == 0) {
        p += "0";
    } else {
        for (int32_t i = 1; i <= payments; ++i)
            p += (i > 1 ? ";" : "") + std::to_string(model.Platnosci[static_cast<size_t>(i)].Typ);
    }
    p += cmd::kReceiptClose;

    std::string number =
        profile.closingShortensNumber ? shortenedNumber(footer.Numer) : footer.Numer;
    // Text lines follow, each ended by CR: till, cashier, number and each payment name. Then, for
    // each of the kinds P and Z whose footer count is above 0, come all its deposit numbers
    // followed by all its unit counts.
    p += textField(footer.Stanowisko, 8) + ctrl::CR;
    p += textField(footer.Obslugujacy, 32) + ctrl::CR;
    p += textField(number, 10) + ctrl::CR;
    for (int32_t i = 1; i <= payments; ++i)
        p += textField(model.Platnosci[static_cast<size_t>(i)].Nazwa, 16) + ctrl::CR;
    for (char kind : {'P', 'Z'}) {
        if ((kind == 'P' ? footer.LiczbaKaucjiP : footer.LiczbaKaucjiZ) <= 0) continue;
        for (int32_t i = 1; i <= model.depositCount(); ++i)
            if (model.Kaucje[static_cast<size_t>(i)].Typ == kind)
                p += std::to_string(model.Kaucje[static_cast<size_t>(i)].Nr) + ctrl::CR;
        for (int32_t i = 1; i <= model.depositCount(); ++i)
            if (model.Kaucje[static_cast<size_t>(i)].Typ == kind)
                p += std::to_string(model.Kaucje[static_cast<size_t>(i)].Ilosc) + ctrl::CR;
    }

    // Amounts follow, each ended by '/': total, two zeros, cash, each payment, change, then the
    // deposit amounts in the same kind order. Paying 25.00 against 20.00 declared sends a cash
    // amount of 5.00.
    p += amountField(model.Suma) + "/0/0/";
    if (payments == 0)
        p += amountField(footer.Zaplacono) + "/";
    else
        p += amountField(difference != 0 ? std::fabs(difference) : 0) + "/";
    for (int32_t i = 1; i <= payments; ++i)
        p += amountField(model.Platnosci[static_cast<size_t>(i)].Kwota) + "/";
    p += (profile.closingSendsChange && change ? amountField(footer.Reszta) : "0") + "/";
    for (char kind : {'P', 'Z'}) {
        if ((kind == 'P' ? footer.LiczbaKaucjiP : footer.LiczbaKaucjiZ) <= 0) continue;
        for (int32_t i = 1; i <= model.depositCount(); ++i) {
            const TKaucjaParagonu& deposit = model.Kaucje[static_cast<size_t>(i)];
            if (deposit.Typ == kind) p += amountField(depositAmount(deposit, profile)) + "/";
        }
    }
    return p;
}

std::string cancelFrame(const PrinterProfile& profile) {
    return std::string(1, ctrl::CAN) + buildFrame(cmd::kReceiptCancel, profile.framesConvertTexts);
}

int32_t checkPrintable(const TPOSNETParagon& model, const PrinterProfile& profile) {
    if (!profile.depositUnitAmounts) return code::kOk;
    for (int32_t i = 1; i <= model.depositCount(); ++i)
        if (model.Kaucje[static_cast<size_t>(i)].Ilosc == 0) return code::kBadQuantity;
    return code::kOk;
}

ReceiptPrinter::ReceiptPrinter(PrinterSession& session, Notifier& notifier)
    : session_(session), notifier_(notifier) {}

// The model is read and checked before anything is sent, so a document that cannot be printed
// never reaches the printer.
int32_t ReceiptPrinter::PrintReceipt(const DfDokument* document) {
    const PrinterProfile& profile = session_.Profile();
    auto model = std::make_unique<TPOSNETParagon>();
    DF_TRY(ReadReceipt(document, *model, profile));
    DF_TRY(checkPrintable(*model, profile));
    DF_TRY(session_.CheckPaper());
    // A transaction left open by an earlier failure is cancelled first; when
    // the printer cannot say, no receipt is started.
    EnqStatus status;
    DF_TRY(session_.QueryEnq(status));
    if (status.inTransaction) CancelReceipt();
    DF_TRY(session_.SetErrorMode());
    DF_TRY(StartTransaction(*model));
    for (int32_t i = 1; i <= model->LiczbaPozycji; ++i) {
        if (const int32_t result = SendItemLine(model->Pozycje[static_cast<size_t>(i)]);
            result != code::kOk) {
            // A refused item cancels the open receipt and returns the item's own code.
            CancelReceipt();
            return result;
        }
    }
    const int32_t result = EndTransaction(*model);
    // If the paper runs out during the closing frame, only the profile's warning is raised and the
    // call counts as success, with no cancel. Any other failure cancels.
    if (result == code::kPaperOut) {
        notifier_.Warning(profile.paperWarning);
        return code::kOk;
    }
    if (result != code::kOk) CancelReceipt();
    return result;
}

int32_t ReceiptPrinter::CancelReceipt() {
    const std::string frame = cancelFrame(session_.Profile());
    // The frame is logged before it is sent, and the send result is ignored.
    session_.LogCommand("AnulujParagon", frame);
    session_.SendCommand(frame);
    return code::kOk;
}

int32_t ReceiptPrinter::StartTransaction(const TPOSNETParagon& model) {
    // Start and item frames go through SendConfirmed. The closing frame goes through SendCommand
    // and is judged afterwards by CheckReceiptEnd from the status bytes.
    return session_.SendConfirmed(session_.Frame(startPayload(model, session_.Profile())));
}

int32_t ReceiptPrinter::SendItemLine(const TPozycjaParagonu& item) {
    return session_.SendConfirmed(session_.Frame(itemLinePayload(item)));
}

int32_t ReceiptPrinter::EndTransaction(const TPOSNETParagon& model) {
    DF_TRY(session_.SendCommand(session_.Frame(closingPayload(model, session_.Profile()))));
    return CheckReceiptEnd();
}

int32_t ReceiptPrinter::CheckReceiptEnd() {
    DleStatus device;
    // DLE is read first so paper out outranks any ENQ result. If the ENQ query itself fails, DLE
    // is read again and paper out still wins over that failure.
    DF_TRY(session_.QueryDle(device));
    if (device.paperOut) return code::kPaperOut;
    EnqStatus status;
    if (const int32_t enqFailure = session_.QueryEnq(status); enqFailure != code::kOk) {
        DF_TRY(session_.QueryDle(device));
        return device.paperOut ? code::kPaperOut : enqFailure;
    }
    if (status.commandOk) return code::kOk;
    const int32_t error = session_.ReadLastError();
    // With the command bit clear, a stored error of 0 becomes kCommandFailed, so this path never
    // reports success.
    return error == code::kOk ? code::kCommandFailed : error;
}

}  // namespace driver
