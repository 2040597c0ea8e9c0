/*
 * Builds this printer's profile once and returns the same constant object on every call. Its
 * fields set the module and library names, the defaults, the printer's command and report
 * behaviour and the dialog labels. It also lists three error tables, with the printer's own last.
 */
#include "drivers/kavrel/vivo_profile.h"

#include "drivers/kavrel/vivo_error_table.h"
#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace kavrel {

using namespace driver;

const PrinterProfile& vivoProfile() {
    // Designated initialisers must name the members in PrinterProfile's declaration order; a
    // member left out takes its default value.
    static const PrinterProfile profile{
        .moduleName = "kavrel",
        .libraryFile = "kavrel.dll",
        .sectionName = "OPTIMUS VIVO",
        .printerName = "OPTIMUS VIVO",
        .defaultPort = 1,
        .defaultMaker = "OPTIMUS",
        .defaultModel = "VIVO",
        .errors = {errorTable(), driverErrorTable(), vivoErrorTable()},
        .framesConvertTexts = false,
        .logsLabelledCommands = false,
        .numberSlashesToBackslashes = false,
        .startSendsItemCount = true,
        .closingFixedParameters = "0;0;1;1;0;",
        .closingSendsChange = true,
        .closingShortensNumber = true,
        .depositUnitAmounts = false,
        .paperWarning =
            "W drukarce zabrakło papieru.\r\nParagon zostanie dodrukowany na następnej rolce "
            "papieru.\r\nProszę założyć nową rolkę papieru w drukarce."_cp1250,
        .periodicReportsWait = true,
        .rateGUnknown = true,
        .drawerFrameChecked = true,
        .hasCustomerDisplay = false,
        .hasStatusByteMessage = false,
        .dailyReportsOpenWithSend = true,
        .dialogs =
            {
                .settingsCaption = "Ustawienia drukarki Optimus VIVO",
                .fiscalModeEnabled = false,
                .versionReadable = false,
                .printButton = "Button1",
                .exitButton = "Button2",
                .monthlySummaryItem = "Miesię&czne podsumowanie sprzedaży (niefiskalny)"_cp1250,
            },
    };
    // A reference to the static that stays valid until exit; libraryProfile() in this library's
    // entry points returns it.
    return profile;
}

}  // namespace kavrel
