// The commands that open the manager's forms: configure, active-printer and
// periodic-report.
#include <cstdlib>
#include <ostream>

#include "tools/cli/commands.h"

namespace cli {
namespace {

// No configured and identified printer (the manager's "not configured").
constexpr int32_t kNotIdentified = 112;

// LEDGIX_DIR is set before the manager call, overwriting any earlier value, so the dialog works on
// this directory.
int32_t configure(Context& ctx, const std::vector<std::string>& args) {
    // The configuration dialog works on this directory's ledgix.ini and the
    // drivers beside it; it is always this workstation's, never a terminal's.
    setenv("LEDGIX_DIR", ctx.directory.c_str(), 1);
    const bool force = !args.empty();
    // --dialog passes 1 to force the dialog even for an identified printer; a nonzero return means
    // a printer was identified.
    const bool identified = ctx.api.dfOpcjeDrukarek2(force ? 1 : 0) != 0;
    // Records the literal true or false as a JSON value, not as a JSON string.
    ctx.json("identified", identified ? "true" : "false");
    ctx.out << (identified ? "printer identified\n" : "no printer identified\n");
    // 112 is the manager's code for a printer that is not configured.
    return identified ? 0 : kNotIdentified;
}

int32_t activePrinter(Context& ctx, const std::vector<std::string>&) {
    // A nonzero code from the manager is returned unchanged; "done" is printed only for 0.
    const int32_t rc = ctx.api.dfOpcjeDrukarek();
    if (rc == 0) ctx.out << "done\n";
    return rc;
}

int32_t periodicReport(Context& ctx, const std::vector<std::string>&) {
    const int32_t rc = ctx.api.dfRaportFiskalnyOkresowy();
    if (rc == 0) ctx.out << "done\n";
    return rc;
}

// configure and active-printer run even with no driver loaded, so they work in a fresh directory;
// periodic-report needs the driver.
const CommandRegistration registration({
    {"configure", "[--dialog]",
     "set the printer up: identify the configured one, else open the configuration dialog",
     "Identifies the printer of ledgix.ini; when it is not configured or not identified (or\n"
     "with --dialog) opens the configuration dialog (TfrmLedgixKonfig). Prints whether a\n"
     "printer was identified; exits 0 when one was, else 112. With --script FILE (or\n"
     "LEDGIX_UI_SCRIPT) the dialog is played from FILE, so a printer can be set up\n"
     "unattended, also in a directory without ledgix.ini.",
     0, 1,
     [](Context& ctx, const std::vector<std::string>& args) -> int32_t {
         // maxArgs already limits the count to one; this check makes --dialog the only word
         // accepted.
         if (!args.empty() && args[0] != "--dialog") {
             ctx.err << "ledgix-cli: unexpected argument: " << args[0] << "\n";
             return kUsageError;
         }
         return configure(ctx, args);
     },
     false, true},
    {"active-printer", "", "choose the active printer among the sections of ledgix.ini",
     "Opens the active-printer form (TfrmOpcje); the choice takes effect at the next load.", 0, 0,
     activePrinter, false, true},
    {"periodic-report", "",
     "order a periodic fiscal report (the driver's dialog, else the manager's form)",
     "Opens the driver's report dialog, or the manager's TfrmRaportFiskalnyOkresowy for a\n"
     "driver without one; exits with the report's result.",
     0, 0, periodicReport},
});

}  // namespace
}  // namespace cli
