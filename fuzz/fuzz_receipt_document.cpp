// The receipt document as a host fills it, read into the driver's receipt
// model and turned into the printer's frames' payloads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/receipt_document.h"
#include "driver/receipt_printer.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::IniDocument document;
    document.load(std::string_view(reinterpret_cast<const char*>(data), size));
    const driver::PrinterProfile& profile = sodrin::thermalProfile();
    static driver::TPOSNETParagon model;  // large: kept out of the stack
    model = driver::TPOSNETParagon{};
    if (driver::ReadReceipt(&document, model, profile) != 0) return 0;
    if (driver::checkPrintable(model, profile) != 0) return 0;
    driver::startPayload(model, profile);
    for (int32_t i = 1; i <= model.LiczbaPozycji; ++i)
        driver::itemLinePayload(model.Pozycje[static_cast<size_t>(i)]);
    driver::closingPayload(model, profile);
    return 0;
}
