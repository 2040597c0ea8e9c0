/*
 * Provides the process-wide ConfigFile and the entry procedure that decides whether the
 * configuration dialog opens. configurationEntry clears the identified flag, stops if the file is
 * not writable, and reads the active printer. It then shows the dialog or checks the configured
 * printer through the test binding, and returns whatever printerIdentified() holds afterwards.
 */
#include "manager/configuration_entry.h"

#include "manager/config_file.h"
#include "manager/forms/configuration_dialog.h"
#include "manager/host_paths.h"
#include "manager/printer_identification.h"
#include "manager/test_binding.h"
#include "ui/ui.h"

namespace ledgix {

ConfigFile& processConfig() {
    // Allocated once and never deleted, so it stays usable during static destruction.
    static ConfigFile* config = new ConfigFile(hostConfigFile());
    // The records stay; the file follows the host's directory (LEDGIX_DIR).
    if (config->path() != hostConfigFile()) {
        // A new path means a new ConfigFile, with the old records copied in.
        ConfigFile moved(hostConfigFile());
        moved.settings = config->settings;
        moved.active = config->active;
        *config = moved;
    }
    return *config;
}

bool configurationEntry(bool forceDialog) {
    printerIdentified() = false;
    ConfigFile& config = processConfig();
    if (checkWritable(config.path())) return false;
    if (config.readPrinterConfig(true, "") != 0 || forceDialog) {
        forms::showConfigDialog(false);
        return printerIdentified();
    }
    ensureDriverDirectory(config, hostDriverDirectory());
    if (!validatePortAndSpeed(config)) {
        forms::showConfigDialog(false);
        return printerIdentified();
    }
    switch (configuredPrinterCheck(config, testBinding())) {
        case CheckOutcome::Kept:
            break;
        case CheckOutcome::Change:
            forms::showConfigDialog(true);
            break;
        case CheckOutcome::NotIdentified:
        case CheckOutcome::MissingLibrary:
            forms::showConfigDialog(false);
            break;
    }
    return printerIdentified();
}

}  // namespace ledgix
