// The configuration entry procedure run by dfOpcjeDrukarek2: decides whether
// the configuration dialog is needed and identifies the configured printer.
#pragma once

namespace ledgix {

// Returns whether the printer is configured and identified.
bool configurationEntry(bool forceDialog);

}  // namespace ledgix
