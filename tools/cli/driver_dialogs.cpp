// The driver's own dialogs: its settings dialog and its periodic-report
// dialog, opened through the manager.
#include <ostream>

#include "tools/cli/commands.h"

namespace cli {
namespace {

// Appended by string-literal concatenation to the details of both dialog commands.
#define SCRIPT_DETAILS                                                        \
    "--script FILE plays a person at the dialog (as LEDGIX_UI_SCRIPT=FILE); " \
    "LEDGIX_UI_LOG=FILE logs every form and message shown."

// Calls the given entry point with the context's API, prints "dialog closed" only on 0, and passes
// the driver's code through unchanged as the command's result.
template <typename Open>
int32_t openDialog(Context& ctx, Open open) {
    const int32_t rc = open(ctx.api);
    if (rc == 0) ctx.out << "dialog closed\n";
    return rc;
}

// Neither command sets the two trailing flags, so both run through the manager with a driver
// loaded.
const CommandRegistration registration({
    {"driver-settings", "", "open the driver's settings dialog",
     "The dialog of the loaded driver (dfOpcjeAktywnejDrukarki): transmission settings, VAT "
     "rates, counters and totals, cashier login. " SCRIPT_DETAILS,
     0, 0,
     [](Context& c, const std::vector<std::string>&) {
         return openDialog(
             c, [](const host::LedgixApi& api) { return api.dfOpcjeAktywnejDrukarki(); });
     }},
    {"driver-reports", "", "open the driver's periodic report dialog",
     "The periodic fiscal reports by dates, by month or by daily-report numbers "
     "(dfRaportFiskalnyOkresowy, which opens the driver's own dialog). " SCRIPT_DETAILS,
     0, 0,
     [](Context& c, const std::vector<std::string>&) {
         return openDialog(
             c, [](const host::LedgixApi& api) { return api.dfRaportFiskalnyOkresowy(); });
     }},
});

}  // namespace
}  // namespace cli
