#include "manager/configuration_entry.h"

#include "manager/config_file.h"
#include "manager/forms.h"
#include "manager/host_paths.h"
#include "manager/printer_identification.h"
#include "manager/test_binding.h"
#include "ui/ui.h"

namespace ledgix {
namespace {

ConfigFile& processConfig() {
    static ConfigFile* config = new ConfigFile(hostConfigFile());
    return *config;
}

void showConfigDialog() {
    ui::showForm(forms::kConfiguration);
}

}  // namespace

bool configurationEntry(bool forceDialog) {
    printerIdentified() = false;
    ConfigFile& config = processConfig();
    if (checkWritable(config.path())) return false;
    if (config.readPrinterConfig(true, "") != 0 || forceDialog) {
        showConfigDialog();
        return printerIdentified();
    }
    ensureDriverDirectory(config, hostDriverDirectory());
    if (!validatePortAndSpeed(config)) {
        showConfigDialog();
        return printerIdentified();
    }
    switch (configuredPrinterCheck(config, testBinding())) {
        case CheckOutcome::Kept:
            break;
        case CheckOutcome::Change:
        case CheckOutcome::NotIdentified:
        case CheckOutcome::MissingLibrary:
            showConfigDialog();
            break;
    }
    return printerIdentified();
}

}  // namespace ledgix
