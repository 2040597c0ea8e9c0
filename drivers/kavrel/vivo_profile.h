// The Optimus VIVO printer's values and strategies.
#pragma once

#include "driver/printer_profile.h"

namespace kavrel {

const driver::PrinterProfile& vivoProfile();

}  // namespace kavrel
