// kavrel.so exports the shared entry table (drivers/common/entry_points.cpp)
// over the Optimus VIVO profile, and adds the printer status check.
// Unloading the library leaves an open port open: the library is linked
// resident, so the port's receive thread never runs unmapped code.
#include "contract/entry_points.h"

#include "contract/export.h"
#include "driver/entry_table.h"
#include "drivers/kavrel/vivo_profile.h"

const driver::PrinterProfile& driver::libraryProfile() {
    return kavrel::vivoProfile();
}

DF_EXPORT int32_t _dfSprawdzStatusyDrukarki(void) {
    return driver::driverLibrary().SprawdzStatusyDrukarki();
}
