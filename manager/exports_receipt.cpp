// dfDrukujParagon: the date check, then the receipt to the driver or terminal.
#include <vector>

#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/error_tables.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"
#include "platform/date_time.h"
#include "platform/ini_document.h"

namespace remote = ledgix::remote;
using ledgix::guarded;

namespace {

// 0 when the printer's date is the receipt's day, 116 when it differs, or the
// printer's code when its date cannot be read.
int32_t checkPrinterDate(double date) {
    int32_t year = 0, month = 0, day = 0;
    int32_t rc = dfPobierzDate(&year, &month, &day);
    if (rc != result::kOk) return rc;
    // The printer counts years from 2000.
    platform::CivilDateTime receipt = platform::decodeDateTime(date);
    if (int64_t{year} + 2000 != receipt.year || month != receipt.month || day != receipt.day)
        return ledgix::kDateDiffers;
    return result::kOk;
}

}  // namespace

DF_EXPORT int32_t dfDrukujParagon(DfDokument* receipt, double date, int32_t checkDate) {
    return guarded(
        __func__,
        [&] {
            // A receipt the terminal would read differently is refused before
            // anything (the date check included) goes to it.
            if (remote::remoteModeOn() && receipt != nullptr &&
                !remote::receiptTravelsIntact(*static_cast<const platform::IniDocument*>(receipt)))
                return result::kCommandFailed;
            if ((checkDate & 0xFF) != 0) {
                int32_t rc = checkPrinterDate(date);
                if (rc != result::kOk) return rc;
            }
            if (remote::remoteModeOn()) {
                if (receipt == nullptr) return result::kNoDocument;
                const auto& document = *static_cast<const platform::IniDocument*>(receipt);
                std::vector<remote::CallParameter> params = {
                    {"Paragon", 'S', remote::receiptText(document)},
                    {"dzien_i_czas", 'D', remote::dateTimeText(date)},
                };
                return remote::call("dfDrukujParagon", params, false);
            }
            return ledgix::localBackend()._dfDrukujParagon(receipt);
        },
        receipt, date, checkDate);
}
