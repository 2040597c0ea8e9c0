/*
 * Builds this printer's profile once and returns the same constant object on every call. Compared
 * with the profile in drivers/kavrel, every boolean field has the opposite value and the default
 * port is 2. The third error slot is empty.
 */
#include "drivers/sodrin/thermal_profile.h"

#include "platform/cp1250_literal.h"

using namespace platform::literals;

namespace sodrin {

using namespace driver;

const PrinterProfile& thermalProfile() {
    // The static is built on the first call, once even if calls race, and the designated
    // initialisers follow the member order of PrinterProfile.
    static const PrinterProfile profile{
        .moduleName = "sodrin",
        .libraryFile = "sodrin.dll",
        .sectionName = "POSNET THERMAL",
        .printerName = "POSNET THERMAL",
        .defaultPort = 2,
        .defaultMaker = "POSNET",
        .defaultModel = "THERMAL",
        .errors = {errorTable(), driverErrorTable(), {}},
        .framesConvertTexts = true,
        .logsLabelledCommands = true,
        .numberSlashesToBackslashes = true,
        .startSendsItemCount = false,
        .closingFixedParameters = "0;0;1;0;0;",
        .closingSendsChange = false,
        .closingShortensNumber = false,
        .depositUnitAmounts = true,
        .paperWarning =
            "W drukarce zabrakło papieru.\r\nJeśli paragon nie został wydrukowany w całości to "
            "zostanie\r\ndokończony na następnej rolce papieru.\r\nProszę założyć nową rolkę "
            "papieru w drukarce."_cp1250,
        .periodicReportsWait = false,
        .rateGUnknown = false,
        .drawerFrameChecked = false,
        .hasCustomerDisplay = true,
        .hasStatusByteMessage = true,
        .dailyReportsOpenWithSend = false,
        .dialogs =
            {
                .settingsCaption = "Ustawienia drukarki Posnet Thermal",
                .fiscalModeEnabled = true,
                .versionReadable = true,
                .printButton = "btnDrukuj",
                .exitButton = "btnWyjscie",
                .monthlySummaryItem = "Miesięc&zne podsumowanie sprzedaży (niefiskalny)"_cp1250,
            },
    };
    // Returned by reference to the static; this library's libraryProfile() hands it on.
    return profile;
}

}  // namespace sodrin
