/*
 * Implements the ledgix-cli commands as a table of Command entries, each holding its name, usage,
 * summary, help, minimum and maximum argument counts and a handler. Handlers parse their
 * arguments, then call either the host API in ctx.api or an entry point opened straight from the
 * driver library through DriverDirect. They print readable text to ctx.out and collect named JSON
 * values in ctx.values. Argument errors go to ctx.err with kUsageError, and a direct entry that
 * cannot be reached gives kNotForwarded. Handlers that read args[0] or args[1] assume at least the
 * table's minimum count of arguments.
 */
#include "tools/cli/commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "contract/entry_points.h"
#include "platform/date_time.h"
#include "tools/cli/arguments.h"
#include "tools/cli/driver_direct.h"
#include "tools/host/console_text.h"
#include "tools/host/host_text.h"
#include "ui/json_line.h"

namespace cli {
namespace {

using host::Text;

// Two decimals, so 23 becomes "23.00".
std::string fixed2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Zero-padded to two digits, so 5 becomes "05".
std::string two(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// A command that reports nothing else says it is done.
int32_t done(Context& ctx, int32_t rc) {
    // A nonzero result is passed on without printing, leaving its report to the caller.
    if (rc == 0) ctx.out << "done\n";
    return rc;
}

int32_t badArgument(Context& ctx, const std::string& what) {
    ctx.err << "ledgix-cli: " << what << "\n";
    return kUsageError;
}

// Opens the driver library for an entry point the manager does not export.
template <typename Fn>
Fn directEntry(Context& ctx, DriverDirect& driver, const char* name) {
    // A terminal session cannot load the local driver library. The handler then returns
    // kNotForwarded after this message.
    if (ctx.remote) {
        ctx.err << "ledgix-cli: " << name << " is not available through a terminal\n";
        return nullptr;
    }
    std::string error;
    if (!driver.open(ctx.directory, error)) {
        ctx.err << "ledgix-cli: cannot open the driver: " << error << "\n";
        return nullptr;
    }
    // The symbol found by name is cast to the type that the handler takes from the contract
    // declaration.
    auto fn = reinterpret_cast<Fn>(driver.entry(name));
    if (fn == nullptr) ctx.err << "ledgix-cli: the driver has no " << name << "\n";
    return fn;
}

int32_t printReceipt(Context& ctx, const std::vector<std::string>& args) {
    std::string file;
    double date = platform::now();
    bool checkDate = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // --date consumes the next argument, and the first argument not starting with "--" is the
        // file. A second file, an unknown option or a trailing --date with nothing after it ends
        // in the last branch as an unexpected argument.
        if (args[i] == "--check-date") {
            checkDate = true;
        } else if (args[i] == "--date" && i + 1 < args.size()) {
            auto parsed = parseDate(args[++i]);
            if (!parsed) return badArgument(ctx, "bad date: " + args[i]);
            date = *parsed;
        } else if (file.empty() && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            return badArgument(ctx, "unexpected argument: " + args[i]);
        }
    }
    if (file.empty()) return badArgument(ctx, "no receipt file given");
    // Read in binary mode so the bytes reach the driver unchanged apart from the mark stripped
    // below.
    std::ifstream in(file, std::ios::binary);
    if (!in) return badArgument(ctx, "cannot read " + file);
    std::stringstream content;
    content << in.rdbuf();
    std::string bytes = content.str();
    // A UTF-8 byte-order mark would otherwise turn the first section header
    // into an ordinary line, and that section would be lost.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    // The document is created, loaded, printed and freed in that order, and it is freed whatever
    // the print result.
    DfDokument* receipt = ctx.api.dfUtworzDokument();
    ctx.api.dfWczytajDokument(receipt, host::toCp1250(bytes).c_str());
    int32_t rc = ctx.api.dfDrukujParagon(receipt, date, checkDate ? 1 : 0);
    ctx.api.dfZwolnijDokument(receipt);
    if (rc == 0) ctx.out << "receipt printed\n";
    return rc;
}

int32_t cashInOut(Context& ctx, const std::vector<std::string>& args, const char* entry) {
    auto amount = parseAmount(args[0]);
    if (!amount) return badArgument(ctx, "bad amount: " + args[0]);
    DriverDirect driver;
    // Cash-in and cash-out share one signature, so both are typed from _dfWplataDoKasy.
    auto fn = directEntry<decltype(&_dfWplataDoKasy)>(ctx, driver, entry);
    if (!fn) return kNotForwarded;
    // The result is reported as 0 whatever the driver did.
    fn(*amount);  // its result is not defined
    return done(ctx, 0);
}

int32_t cashier(Context& ctx, const std::vector<std::string>& args, const char* entry) {
    DriverDirect driver;
    auto fn = directEntry<decltype(&_dfLogowanieKasjera)>(ctx, driver, entry);
    if (!fn) return kNotForwarded;
    // Each Text wraps the converted string in the driver's text type for the call.
    Text name(ctx.api, host::toCp1250(args[0])), till(ctx.api, host::toCp1250(args[1]));
    fn(name.var(), till.var());  // its result is not defined
    return done(ctx, 0);
}

int32_t readRates(Context& ctx, const std::vector<std::string>&) {
    DriverDirect driver;
    auto fn =
        directEntry<decltype(&_dfPobierzStawkiPodatkowe)>(ctx, driver, "_dfPobierzStawkiPodatkowe");
    if (!fn) return kNotForwarded;
    // Preset to -1, so a slot the driver leaves unwritten reads as -0.01 percent and is shown as
    // not used.
    double r[7] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t rc = fn(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6]);
    if (rc != 0) return rc;
    // As the printer reports them: hundredths of a percent; the printer's 100
    // is the tax-exempt rate and 101 a rate not in use. JSON gives the
    // percent, "exempt" or null.
    for (int i = 0; i < 7; ++i) {
        // Worked values: 2300 becomes 23.00 %, 10000 becomes 100 and so "exempt", and 10100
        // becomes 101 and so "not used".
        double percent = r[i] / 100;
        const std::string name(1, static_cast<char>('A' + i));
        // Negatives and anything above 99 count as unused, except exactly 100.
        const bool unused = percent != 100 && (percent < 0 || percent > 99);
        ctx.out << name << ": "
                << (percent == 100 ? std::string("exempt")
                    : unused       ? std::string("not used")
                                   : fixed2(percent) + " %")
                << "\n";
        // JSON gets the string "exempt", a literal null, or the percent as a number.
        if (percent == 100)
            ctx.value(name, "exempt");
        else if (unused)
            ctx.json(name, "null");
        else
            ctx.number(name, percent);
    }
    return 0;
}

int32_t writeRates(Context& ctx, const std::vector<std::string>& args) {
    double r[6];
    for (int i = 0; i < 6; ++i) {
        auto value = parseAmount(args[static_cast<size_t>(i)]);
        if (!value) return badArgument(ctx, "bad rate: " + args[static_cast<size_t>(i)]);
        r[i] = *value;
    }
    // Each rate is parsed as an amount, so "8,5" is accepted.
    return done(ctx, ctx.api.dfWyslijStawkiPodatkowe(r[0], r[1], r[2], r[3], r[4], r[5]));
}

int32_t clock(Context& ctx, const std::vector<std::string>&) {
    int32_t year = -1, month = -1, day = -1, hour = -1, minute = -1;
    int32_t rc = ctx.api.dfPobierzDate(&year, &month, &day);
    // The time is only asked for once the date has been read.
    if (rc == 0) rc = ctx.api.dfPobierzCzas(&hour, &minute);
    if (rc == 0) {
        // The code adds 2000 to the year, as if the printer counts years from 2000. Month, day,
        // hour and minute are zero-padded.
        const std::string shown = std::to_string(year + 2000) + "-" + two(month) + "-" + two(day) +
                                  " " + two(hour) + ":" + two(minute);
        ctx.out << shown << "\n";
        ctx.value("clock", shown);
    }
    return rc;
}

int32_t version(Context& ctx, const std::vector<std::string>&) {
    // One call fills both buffers, and they are shown only when it succeeds.
    Text type(ctx.api), ver(ctx.api);
    int32_t rc = ctx.api.dfWersjaDrukarki(type.var(), ver.var());
    if (rc == 0) {
        ctx.out << "type: " << host::toConsole(type.str())
                << "\nversion: " << host::toConsole(ver.str()) << "\n";
        ctx.value("type", host::toConsole(type.str()));
        ctx.value("version", host::toConsole(ver.str()));
    }
    return rc;
}

// Shared by unique-number and last-receipt. fn is the API entry, name is the JSON key, and label
// is the console prefix.
int32_t textQuery(Context& ctx, int32_t (*fn)(DfText*), const char* name, const char* label) {
    Text value(ctx.api);
    int32_t rc = fn(value.var());
    if (rc == 0) {
        ctx.out << label << host::toConsole(value.str()) << "\n";
        ctx.value(name, host::toConsole(value.str()));
    }
    return rc;
}

int32_t statusByte(Context& ctx, const std::vector<std::string>& args) {
    std::string kind = args[0];
    // Upper-cased first, so "enq" and "dle" are accepted.
    for (char& c : kind) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (kind != "ENQ" && kind != "DLE") return badArgument(ctx, "status ENQ or DLE");
    DriverDirect driver;
    auto fn = directEntry<decltype(&_dfBajtyStatusu)>(ctx, driver, "_dfBajtyStatusu");
    if (!fn) return kNotForwarded;
    Text text(ctx.api, kind);
    // The driver's result is not read, and the command always returns 0.
    fn(text.get());  // the driver shows the decoded byte in a message
    return 0;
}

int32_t displayText(Context& ctx, const std::vector<std::string>& args) {
    Text text(ctx.api, host::toCp1250(args[0]));
    return done(ctx, ctx.api.dfWyswietlNapisNaWyswietlaczu(text.get()));
}

int32_t displayAmount(Context& ctx, const std::vector<std::string>& args) {
    auto amount = parseAmount(args[0]);
    if (!amount) return badArgument(ctx, "bad amount: " + args[0]);
    return done(ctx, ctx.api.dfWyswietlKwoteNaWyswietlaczu(*amount));
}

int32_t drawer(Context& ctx, const std::vector<std::string>& args) {
    // Drawer 1 is used when no number is given.
    int32_t number = 1;
    if (!args.empty()) {
        auto parsed = parseWhole(args[0]);
        if (!parsed) return badArgument(ctx, "bad drawer number: " + args[0]);
        number = *parsed;
    }
    return done(ctx, ctx.api.dfOtworzSzuflade(number));
}

int32_t dailyTotals(Context& ctx, const std::vector<std::string>& args) {
    auto day = parseDate(args[0]);
    if (!day) return badArgument(ctx, "bad date: " + args[0]);
    TDailyTotals totals{};
    int32_t rc = ctx.api.dfPobierzRaportyDobowe(&totals, *day);
    if (rc != 0) return rc;
    // "found" is always emitted, and when it is false no other value follows.
    ctx.json("found", totals.Found ? "true" : "false");
    if (!totals.Found) {
        ctx.out << "no daily report on " << args[0] << "\n";
        return 0;
    }
    // Here the decoded year is printed as it stands, with no 2000 added as in clock.
    platform::CivilDateTime t = platform::decodeDateTime(totals.ReportTime);
    const std::string last = std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + " " +
                             two(t.hour) + ":" + two(t.minute);
    ctx.out << "last report: " << last << "\n";
    ctx.value("last_report", last);
    std::string rates, counters, amounts;
    // Seven rates, three counters and eight amounts, each printed on its own line. Each group is
    // also joined with commas into a JSON array, such as [23.00,8.00,...].
    for (int i = 0; i < 7; ++i) {
        ctx.out << "rate " << static_cast<char>('A' + i) << ": " << fixed2(totals.RatePercent[i])
                << "\n";
        rates += (i ? "," : "") + fixed2(totals.RatePercent[i]);
    }
    for (int i = 0; i < 3; ++i) {
        ctx.out << "counter " << i + 1 << ": " << totals.Counters[i] << "\n";
        counters += (i ? "," : "") + std::to_string(totals.Counters[i]);
    }
    for (int i = 0; i < 8; ++i) {
        ctx.out << "amount " << i + 1 << ": " << fixed2(totals.Totals[i]) << "\n";
        amounts += (i ? "," : "") + fixed2(totals.Totals[i]);
    }
    ctx.json("rates", "[" + rates + "]");
    ctx.json("counters", "[" + counters + "]");
    ctx.json("amounts", "[" + amounts + "]");
    return 0;
}

int32_t describe(Context& ctx, const std::vector<std::string>& args) {
    auto code = parseWhole(args[0]);
    if (!code) return badArgument(ctx, "bad code: " + args[0]);
    // The text is printed and also stored as code_text, next to the numeric code.
    ctx.out << errorText(ctx.api, *code) << "\n";
    ctx.number("code", int64_t{*code});
    ctx.value("code_text", errorText(ctx.api, *code));
    return 0;
}

}  // namespace

// Falls back to "result N" when the driver gives no text, so code 116 with no description shows
// "result 116".
std::string errorText(const host::LedgixApi& api, int32_t code) {
    Text text(api);
    api.dfOpisBledu(text.var(), code);
    std::string shown = host::toConsole(text.str());
    return shown.empty() ? "result " + std::to_string(code) : shown;
}

namespace {

std::vector<Command>& commandTable() {
    // A function-local static builds the table on first use. This holds even when a
    // CommandRegistration in another file runs during static initialisation.
    static std::vector<Command> all = {
        {"receipt", "FILE [--date YYYY-MM-DD[ HH:MM]] [--check-date]",
         "print a fiscal receipt from a receipt ini file",
         "The file is the receipt document: sections NAGLOWEK, 1, 2, ... (items), K1... "
         "(deposits), P1... (payments) and STOPKA. UTF-8 or Windows-1250. --date gives the "
         "receipt's date (default now); --check-date refuses it (116) unless it is the "
         "printer's day.",
         1, 4, printReceipt},
        {"cancel", "", "cancel the receipt in progress", "", 0, 0,
         [](Context& c, const auto&) { return done(c, c.api.dfAnulujParagon()); }},
        {"daily-report", "", "print the daily fiscal report", "", 0, 0,
         [](Context& c, const auto&) { return done(c, c.api.dfRaportDobowy()); }},
        {"cash-in", "AMOUNT", "register cash paid into the till",
         "Calls the driver directly (not available with --terminal).", 1, 1,
         [](Context& c, const auto& a) { return cashInOut(c, a, "_dfWplataDoKasy"); }},
        {"cash-out", "AMOUNT", "register cash paid out of the till",
         "Calls the driver directly (not available with --terminal).", 1, 1,
         [](Context& c, const auto& a) { return cashInOut(c, a, "_dfWyplataZKasy"); }},
        {"login", "CASHIER TILL", "log a cashier in",
         "Calls the driver directly (not available with --terminal).", 2, 2,
         [](Context& c, const auto& a) { return cashier(c, a, "_dfLogowanieKasjera"); }},
        {"logout", "CASHIER TILL", "log the cashier out",
         "Calls the driver directly (not available with --terminal).", 2, 2,
         [](Context& c, const auto& a) { return cashier(c, a, "_dfWylogowanieKasjera"); }},
        {"vat-rates", "", "read the VAT rates A to G",
         "Calls the driver directly (not available with --terminal).", 0, 0, readRates},
        {"set-vat-rates", "A B C D E F", "write the VAT rates A to F",
         "Rates in percent; a negative rate marks a rate not used.", 6, 6, writeRates},
        {"clock", "", "read the printer's date and time", "", 0, 0, clock},
        {"version", "", "read the printer's type and firmware version", "", 0, 0, version},
        {"unique-number", "", "read the printer's unique number", "", 0, 0,
         [](Context& c, const auto&) {
             return textQuery(c, c.api.dfNumerUnikatowy, "unique_number", "unique number: ");
         }},
        {"last-receipt", "", "read the number of the last receipt", "", 0, 0,
         [](Context& c, const auto&) {
             return textQuery(c, c.api.dfNumerOstatniegoParagonu, "last_receipt", "last receipt: ");
         }},
        {"status", "ENQ|DLE", "ask for one status byte and show it decoded",
         "Calls the driver directly (not available with --terminal).", 1, 1, statusByte},
        {"display", "TEXT", "show a text on the customer display", "", 1, 1, displayText},
        {"display-amount", "AMOUNT", "show an amount on the customer display", "", 1, 1,
         displayAmount},
        {"drawer", "[NUMBER]", "open the cash drawer", "", 0, 1, drawer},
        {"daily-totals", "YYYY-MM-DD", "sum the daily reports the printer made on a day", "", 1, 1,
         dailyTotals},
        {"error-text", "CODE", "show the text of a result code", "", 1, 1, describe, false, true},
    };
    return all;
}

}  // namespace

const std::vector<Command>& commands() {
    return commandTable();
}

// Appended at the end, so findCommand meets built-in names before added ones of the same name.
CommandRegistration::CommandRegistration(std::vector<Command> more) {
    std::vector<Command>& all = commandTable();
    all.insert(all.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

void Context::value(const std::string& name, const std::string& text) {
    // Stored as a quoted JSON string. json() stores its text raw, so callers pass literal JSON
    // there.
    values.emplace_back(name, ui::jsonQuoted(text));
}

void Context::number(const std::string& name, double value) {
    char buffer[64];
    // %.15g drops trailing zeros, so 23.0 becomes "23" and 0.1 becomes "0.1".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    values.emplace_back(name, buffer);
}

void Context::number(const std::string& name, int64_t value) {
    values.emplace_back(name, std::to_string(value));
}

void Context::json(const std::string& name, const std::string& jsonValue) {
    values.emplace_back(name, jsonValue);
}

// A linear search where the first match wins. The returned pointer points into the table, which
// later registrations can reallocate.
const Command* findCommand(const std::string& name) {
    for (const auto& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace cli
