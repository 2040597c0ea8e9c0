// dfDrukujParagon: the date check, then the receipt to the driver or terminal.
#include <vector>

#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"
#include "platform/date_time.h"
#include "platform/ini_document.h"

namespace remote = ledgix::remote;
using ledgix::guarded;

namespace {

constexpr int32_t kNoReceipt = -400;

// 0 when the printer's date is the receipt's day, 116 when it differs, or the
// printer's code when its date cannot be read.
int32_t checkPrinterDate(double date) {
    int32_t year = 0, month = 0, day = 0;
    int32_t rc = dfPobierzDate(&year, &month, &day);
    if (rc != 0) return rc;
    // The printer counts years from 2000.
    platform::CivilDateTime receipt = platform::decodeDateTime(date);
    if (year + 2000 != receipt.year || month != receipt.month || day != receipt.day)
        return ledgix::kDateDiffers;
    return 0;
}

}  // namespace

DF_EXPORT int32_t dfDrukujParagon(DfDokument* receipt, double date, int32_t checkDate) {
    return guarded(
        __func__,
        [&] {
            if ((checkDate & 0xFF) != 0) {
                int32_t rc = checkPrinterDate(date);
                if (rc != 0) return rc;
            }
            if (remote::remoteModeOn()) {
                if (receipt == nullptr) return kNoReceipt;
                const auto& document = *static_cast<const platform::IniDocument*>(receipt);
                std::vector<remote::CallParameter> params = {
                    {"Paragon", 'S', remote::receiptText(document)},
                    {"dzien_i_czas", 'D', remote::dateTimeText(date)},
                };
                return remote::call("dfDrukujParagon", params);
            }
            return ledgix::localBackend()._dfDrukujParagon(receipt);
        },
        receipt, date, checkDate);
}
