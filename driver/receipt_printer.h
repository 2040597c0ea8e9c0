// The receipt sequence over a printer session, and the payloads of its
// frames, built from the receipt model.
#pragma once

#include <string>

#include "driver/notifier.h"
#include "driver/printer_profile.h"
#include "driver/printer_session.h"
#include "driver/receipt_document.h"

namespace driver {

// "0$h", or the number of items followed by "$h" where the model says so.
std::string startPayload(const TPOSNETParagon& model, const PrinterProfile& profile);
// Lp "$l" name CR quantity CR letter "/" price "/" value "/".
std::string itemLinePayload(const TPozycjaParagonu& item);
// Parameters "$y", text lines, amounts: totals, payments, deposits, footer.
std::string closingPayload(const TPOSNETParagon& model, const PrinterProfile& profile);
// "0$e" framed and preceded by CAN.
std::string cancelFrame(const PrinterProfile& profile);

// A receipt amount, or "0" for zero.
std::string amountField(double value);
// A host text fit for a frame field: control bytes become spaces, then the
// first maxLength characters.
std::string textField(std::string_view text, std::size_t maxLength);

// Checks that the model can be printed as it stands: 0, or 17 for a deposit
// of 0 units whose unit amount would be sent.
int32_t checkPrintable(const TPOSNETParagon& model, const PrinterProfile& profile);

// Prints a receipt: paper check, an open transaction cancelled, error mode,
// start frame, item lines, closing frame; a refused receipt is cancelled.
class ReceiptPrinter {
  public:
    ReceiptPrinter(PrinterSession& session, Notifier& notifier);

    // 0; the failure of a step; 0 after the paper warning when the paper ran
    // out in the closing frame.
    int32_t PrintReceipt(const DfDokument* document);
    // CAN and the cancel frame; always 0.
    int32_t CancelReceipt();
    int32_t StartTransaction(const TPOSNETParagon& model);
    int32_t SendItemLine(const TPozycjaParagonu& item);
    int32_t EndTransaction(const TPOSNETParagon& model);
    // The printer's verdict on the closing frame: 0, 102 paper out, its error.
    int32_t CheckReceiptEnd();

  private:
    PrinterSession& session_;
    Notifier& notifier_;
};

}  // namespace driver
