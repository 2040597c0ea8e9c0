// The Posnet Thermal printer's values and strategies.
#pragma once

#include "driver/printer_profile.h"

namespace sodrin {

const driver::PrinterProfile& thermalProfile();

}  // namespace sodrin
