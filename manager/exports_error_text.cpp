// dfOpisBledu: the manager's own texts for its codes, else the terminal's or
// the driver's text.
#include <vector>

#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"

namespace remote = ledgix::remote;
namespace text = platform::text;

DF_EXPORT void dfOpisBledu(DfText* description, int32_t code) {
    if (description == nullptr) return;
    // On an exception the description stays as it was.
    ledgix::runGuarded(__func__, [&] {
        if (ledgix::inManagerTable(code) || ledgix::inPrinterTable(code)) {
            text::assign(description, ledgix::managerErrorDescription(code));
        } else if (remote::remoteModeOn()) {
            std::vector<remote::CallParameter> params = {
                {"NumerBledu", 'I', remote::integerText(code)}};
            if (remote::call("dfOpisBledu", params, true) == 0)
                text::assign(description, remote::decodeLineBreaks(params[0].value));
        } else {
            ledgix::localBackend()._dfOpisBledu(description, code);
        }
    });
    if (platform::trace::enabled())
        platform::trace::returned(__func__, std::nullopt, description, code);
}
