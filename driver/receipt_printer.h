// The payloads of the receipt sequence, built from the receipt model (the
// sequence itself is TDfThermal::PrintReceipt).
#pragma once

#include <string>

#include "driver/printer_profile.h"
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

}  // namespace driver
