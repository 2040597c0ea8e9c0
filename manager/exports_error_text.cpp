// dfOpisBledu: the manager's own texts for its codes, else the terminal's or
// the driver's text.
#include <vector>

#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/entry_point_types.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"

namespace remote = ledgix::remote;
namespace text = platform::text;

DF_EXPORT void dfOpisBledu(DfText* description, int32_t code) {
    if (description == nullptr) return;
    try {
        std::lock_guard lock(ledgix::exportMutex());
        if (ledgix::inManagerTable(code) || ledgix::inPrinterTable(code)) {
            text::assign(description, ledgix::managerErrorDescription(code));
        } else if (remote::remoteModeOn()) {
            std::vector<remote::CallParameter> params = {
                {"NumerBledu", 'I', remote::integerText(code)}};
            if (remote::call("dfOpisBledu", params) == 0)
                text::assign(description, remote::decodeLineBreaks(params[0].value));
        } else {
            ledgix::callEntry<ledgix::entry::DescribeError>("_dfOpisBledu", description, code);
        }
    } catch (...) {
        // The description stays as it was.
    }
}
