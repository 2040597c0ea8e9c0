// Checks that the configured driver exists, that the printer answers on its
// port and that it is the printer configured. They work through the test
// binding and the configuration file's records.
#pragma once

#include <string>

#include "manager/config_file.h"
#include "manager/test_binding.h"

namespace ledgix {

// Set by a positive identification; dfOpcjeDrukarek2 returns it.
bool& printerIdentified();

// a contains b apart from letter case (Windows-1250); an empty b is in nothing.
bool containsText(const std::string& a, const std::string& b);

// Port 1 to 4 and a speed of the accepted table; warns for each failure.
bool validatePortAndSpeed(const ConfigFile& config);
// Points both records' driver path at the given directory when they differ.
void ensureDriverDirectory(ConfigFile& config, const std::string& directory);

enum class CheckOutcome { Kept, Change, NotIdentified, MissingLibrary };
CheckOutcome configuredPrinterCheck(ConfigFile& config, TestBinding& binding);

}  // namespace ledgix
