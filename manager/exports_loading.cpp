// Loading and unloading the driver, and switching remote-terminal mode.
#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"
#include "manager/service_binding.h"

namespace remote = ledgix::remote;
using ledgix::guarded;
using ledgix::serviceBinding;

DF_EXPORT int32_t dfZaladujSterownik(DfText directory) {
    return guarded(
        __func__,
        [&] {
            // In remote mode the directory argument is not sent; the call carries no parameters.
            if (remote::remoteModeOn()) return remote::call("dfZaladujSterownik");
            return serviceBinding().load(platform::text::str(directory));
        },
        directory);
}

DF_EXPORT int32_t dfZwolnijSterownik(void) {
    return guarded(__func__, [&] {
        int32_t rc = 0;
        if (remote::remoteModeOn()) {
            // The terminal is told first and only then is the link stopped. The local binding is
            // unloaded in both modes, and the result is the terminal's code, or 0 when not remote.
            rc = remote::call("dfZwolnijSterownik");
            remote::stopLink();
        }
        serviceBinding().unload();
        return rc;
    });
}

DF_EXPORT int32_t dfUstawIPTerminala(DfText address) {
    return guarded(
        __func__,
        [&] {
            // Only the address is stored. The result is 0 for any address given.
            remote::setTerminalAddress(platform::text::str(address));
            return 0;
        },
        address);
}
