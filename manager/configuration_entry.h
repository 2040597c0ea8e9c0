// The configuration entry procedure run by dfOpcjeDrukarek2: decides whether
// the configuration dialog is needed and identifies the configured printer.
#pragma once

#include "manager/config_file.h"

namespace ledgix {

// The configuration routines' file (the host's ledgix.ini) and its two
// records, one per process.
ConfigFile& processConfig();

// Returns whether the printer is configured and identified.
bool configurationEntry(bool forceDialog);

}  // namespace ledgix
