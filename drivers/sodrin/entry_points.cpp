// sodrin.so exports the shared entry table (drivers/common/entry_points.cpp)
// over the Posnet Thermal profile. Unloading the library closes the port.
#include "driver/entry_table.h"
#include "drivers/sodrin/thermal_profile.h"

const driver::PrinterProfile& driver::libraryProfile() {
    return sodrin::thermalProfile();
}
