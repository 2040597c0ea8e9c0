// The exports that show the manager's or the driver's dialogs.
#include "contract/export.h"
#include "manager/configuration_entry.h"
#include "manager/dispatch.h"
#include "manager/forms.h"
#include "manager/host_paths.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"
#include "manager/service_binding.h"
#include "ui/ui.h"

namespace remote = ledgix::remote;
using ledgix::guarded;
using ledgix::localBackend;
using ledgix::serviceBinding;

DF_EXPORT int32_t dfRaportFiskalnyOkresowy(void) {
    return guarded(__func__, [&] {
        if (remote::remoteModeOn()) return remote::call("dfRaportFiskalnyOkresowy");
        if (!serviceBinding().loaded()) return int32_t{ledgix::kNoDriver};
        // The driver's own periodic-report dialog is used when its slot is filled. A loaded driver
        // without that slot falls through to the manager's form.
        if (serviceBinding().entries()._dfRaportyOkresoweDialog != nullptr)
            return localBackend()._dfRaportyOkresoweDialog();
        // The manager's own report form; closed without ordering a report its
        // result stays 0.
        ui::showForm(ledgix::forms::kPeriodicReport);
        return int32_t{0};
    });
}

DF_EXPORT int32_t dfOpcjeDrukarek(void) {
    return guarded(__func__, [&] {
        if (remote::remoteModeOn()) return remote::call("dfOpcjeDrukarek");
        // Only the form is shown here. The service binding is not touched, and the result is 0
        // however the form is closed.
        ui::showForm(ledgix::forms::kActivePrinter);
        return int32_t{0};
    });
}

DF_EXPORT int32_t dfOpcjeAktywnejDrukarki(void) {
    return guarded(__func__, [&] {
        if (remote::remoteModeOn()) return remote::call("dfOpcjeAktywnejDrukarki");
        // The slot is checked here because the call's result is dropped below. Without this check,
        // an empty slot would end as 0 instead of kNoDriver.
        if (serviceBinding().entries()._dfOpcje == nullptr) return int32_t{ledgix::kNoDriver};
        localBackend()._dfOpcje();  // its result is not defined
        return int32_t{0};
    });
}

DF_EXPORT uint8_t dfOpcjeDrukarek2(int32_t forceDialog) {
    return ledgix::guardedOr(
        uint8_t{0}, __func__,
        [&]() -> uint8_t {
            // Configuration is local to this workstation: the driver is
            // unloaded and loaded here, never on a terminal.
            if (serviceBinding().loaded()) localBackend()._dfZamknijPort();
            // The port is closed and the driver unloaded before the configuration entry runs. The
            // unload is done even when nothing was loaded.
            serviceBinding().unload();
            // Only the low byte counts: 1 forces the dialog, but 256 does not.
            bool identified = ledgix::configurationEntry((forceDialog & 0xFF) != 0);
            if (identified) {
                // A load is tried only after identification. Its failure is shown with
                // dfOpisBledu's text, yet the export still returns 1, because the printer was
                // identified.
                int32_t rc = serviceBinding().load(ledgix::hostDriverDirectory());
                if (rc != 0) {
                    DfText description = nullptr;
                    dfOpisBledu(&description, rc);
                    ui::showMessageDialog(platform::text::str(description), ui::MessageKind::Error,
                                          ui::OK);
                    platform::text::release(description);
                }
            }
            return identified ? 1 : 0;
        },
        forceDialog);
}
