// The link between the entry table shared by the driver libraries
// (drivers/common/entry_points.cpp, compiled into each of them) and the
// library that compiles it in.
#pragma once

#include "driver/driver_library.h"
#include "driver/printer_profile.h"

namespace driver {

// Defined by each driver library: the values and strategies of its printer.
const PrinterProfile& libraryProfile();

// Defined by the shared entry table: the library's process-wide state, for
// the entry points a library adds to the shared ones.
DriverLibrary& driverLibrary();

}  // namespace driver
