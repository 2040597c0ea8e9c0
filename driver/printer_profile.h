// What differs between the printer models built from the shared driver code:
// each driver library supplies one profile of values and small strategies.
#pragma once

#include <cstdint>

#include "driver/error_table.h"

namespace driver {

// What differs in the driver's two dialogs (its settings and report dialogs).
struct DialogProfile {
    const char* settingsCaption;  // the settings dialog's caption
    bool fiscalModeEnabled;       // the check box "Tryb fiskalny"
    bool versionReadable;         // " Wersja drukarki: " and its button
    const char* printButton;      // the report dialog's "&Drukuj" and "&Wyjście"
    const char* exitButton;
    const char* monthlySummaryItem;  // the fourth report of the dates tab
};

struct PrinterProfile {
    // Identity and configuration.
    const char* moduleName;    // the library's name in the UI log
    const char* libraryFile;   // named in messages: "[sodrin.dll] ..."
    const char* sectionName;   // the driver's section of ledgix.ini
    const char* printerName;   // _dfZwrocNazweDrukarki; "Nazwa" written by SaveSettings
    uint8_t defaultPort;       // "Nr portu"
    const char* defaultMaker;  // "Producent"
    const char* defaultModel;  // "Model"
    ErrorTables errors;

    // Texts go to the printer in Mazovia: converted by the frame builder, or
    // (false) converted once by the receipt reader and otherwise sent as given.
    bool framesConvertTexts;
    // The sequence log: operations log their own commands under their tags
    // (and ReadLastError only logs while sending is suppressed), or (false)
    // every exchange is logged with its reply.
    bool logsLabelledCommands;

    // Receipt.
    bool numberSlashesToBackslashes;     // "NUMER": every '/' becomes '\'
    bool startSendsItemCount;            // start frame "<items>$h" instead of "0$h"
    const char* closingFixedParameters;  // the closing frame's first five parameters
    bool closingSendsChange;             // parameter 10 and amount 6 carry the change
    bool closingShortensNumber;          // a long "NUMER" loses what is before its first digit
    bool depositUnitAmounts;             // deposits go as Zaokraglij(amount / units, 2)
    const char* paperWarning;            // shown when paper runs out in the closing frame

    // Till operations and queries.
    bool periodicReportsWait;       // wait for the printer's answer behind the wait window
    bool rateGUnknown;              // _dfPobierzStawkiPodatkowe gives G as -1
    bool drawerFrameChecked;        // "1$d" goes with a checksum
    bool hasCustomerDisplay;        // the display commands exist
    bool hasStatusByteMessage;      // _dfBajtyStatusu shows the decoded byte
    bool dailyReportsOpenWithSend;  // "25...#s" is sent and confirmed, every record fetched with
                                    // "27#s"

    DialogProfile dialogs;
};

}  // namespace driver
