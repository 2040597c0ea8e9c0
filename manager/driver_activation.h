// Testing a candidate driver on a port and making it the active printer: the
// check that decides, in the configuration dialog, whether a driver chosen
// there becomes the active printer.
#pragma once

#include <string>

#include "manager/config_file.h"
#include "manager/test_binding.h"

namespace ledgix {

// The values of the configuration dialog a driver test uses, as entered. The
// two time-outs are the dialog's number boxes: the test may change them.
struct DriverTestValues {
    std::string portName;  // "COM2"
    std::string baudRate;
    std::string sendTimeout;
    std::string receiveTimeout;
    std::string errorMode;
    std::string driverFile;  // "kavrel.dll"
};

// 0 when the driver in `driverDirectory` identifies its printer on the port
// (its settings and the port's printer are then in the file), 1 otherwise
// (its settings are erased again). With autoDefaults the time-outs become the
// printer's proposal without a question; otherwise the user is asked. A port
// or number that is not a number throws ui::FormError.
int testDriver(ConfigFile& config, TestBinding& binding, DriverTestValues& values,
               bool autoDefaults, const std::string& driverDirectory);

// Makes the settings read last the active printer and says so; false when the
// file could not be written.
bool setActivePrinter(ConfigFile& config);

// The part of a name before its first space (empty without one), and after it
// (all of it without one): a printer's maker and model.
std::string makerOf(const std::string& name);
std::string modelOf(const std::string& name);

}  // namespace ledgix
