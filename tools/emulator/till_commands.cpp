// Till commands outside receipts: daily report (#r), periodic reports (#o),
// cash in (#i) and out (#d), cashier login (#p) and logout (#q), VAT rates
// ($p), error-handling mode (#e).
#include <algorithm>

#include "tools/emulator/decimal.h"
#include "tools/emulator/mazovia.h"
#include "tools/emulator/printer.h"

namespace emulator {

namespace {

// Error numbers handed to Result::fail. The VIVO model reports range errors as 1024 instead of the
// code the Thermal model uses.
constexpr int kErrorParameterCount = 3;
constexpr int kErrorParameter = 4;
constexpr int kErrorDate = 7;
constexpr int kErrorNonZeroTotals = 8;
constexpr int kErrorRateCount = 11;
constexpr int kErrorCashierCode = 25;
constexpr int kErrorCashIn = 26;
constexpr int kErrorCashOut = 30;
constexpr int kErrorCashOverflow = 31;
constexpr int kErrorCashNegative = 32;
constexpr int kErrorValue = 34;
constexpr int kErrorVivoRange = 1024;

// Amounts are in grosze, so this limit is 99 999 999.99 PLN, the ceiling for the drawer after a
// cash-in.
constexpr int64_t kMaxCash = 9'999'999'999;  // 99 999 999.99
constexpr size_t kMaxCashier = 32;
constexpr size_t kMaxTill = 8;

// Strips only trailing spaces, the padding that cashier and till fields may carry.
std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The sentinel values kRateUnused and kRateExempt are printed as words, and any other rate as a
// percentage with two decimals.
std::string rateDescription(int64_t rate) {
    if (rate == kRateUnused) return "NIEAKTYWNA";
    if (rate == kRateExempt) return "ZWOLNIONA";
    return formatFixed(rate, 2) + " %";
}

// Two-digit years as the report commands carry them: above 96 the 1900s.
int fullYear(int64_t year) {
    // Year 97 becomes 1997, and 96 becomes 2096.
    return int(year > 96 ? 1900 + year : 2000 + year);
}

const char* periodicTitle(int64_t kind) {
    switch (kind) {
        case 0:
            return "RAPORT OKRESOWY PELNY";
        case 1:
            return "PODSUMOWANIE SPRZEDAZY";
        case 6:
            return "RAPORT MIESIECZNY PELNY";
        case 7:
            return "MIESIECZNE PODSUMOWANIE";
        case 16:
            return "RAPORT PELNY WG NUMEROW";
        case 17:
            return "PODSUMOWANIE WG NUMEROW";
        default:
            return "RAPORT OKRESOWY";
    }
}

// The next '/'-ended field as a whole number.
bool wholeField(FieldReader& fields, int64_t& value) {
    // On failure value is left as it was. The caller turns any false into a parameter error.
    const auto field = fields.number();
    if (!field) return false;
    const auto number = parseWhole(*field);
    if (!number) return false;
    value = *number;
    return true;
}

// Report kinds 0, 6 and 16 list each daily report on its own line and are not marked NIEFISKALNY.
// Every other kind prints only the sums.
bool fiscalKind(int64_t kind) {
    return kind == 0 || kind == 6 || kind == 16;
}

}  // namespace

Printer::Result Printer::dailyReport(const Command& command) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    DailyRecord record;
    record.at = clock_.now();
    // The counters are, in order, the report number (incremented first, so the first report is 1),
    // the receipts and the cancelled receipts since the last report. periodicReport selects by
    // counters[0].
    record.counters = {++state_.dailyReportCounter, state_.receiptsToday, state_.cancelledToday};
    int64_t sum = 0;
    for (int slot = 0; slot < kRateCount; ++slot) {
        record.totals[slot] = state_.totalizers[slot];
        sum += state_.totalizers[slot];
    }
    // Index 7 holds the sum over all rate slots. recordReply and periodicReport read it as the
    // report's grand total.
    record.totals[7] = sum;
    // upper_bound on time keeps records sorted and puts a record with the same time after the
    // existing ones. recordQuery's search for the first record relies on this order.
    const auto place =
        std::upper_bound(state_.records.begin(), state_.records.end(), record,
                         [](const DailyRecord& a, const DailyRecord& b) { return a.at < b.at; });
    state_.records.insert(place, record);

    printHeader("RAPORT DOBOWY FISKALNY", std::to_string(state_.dailyReportCounter));
    for (int slot = 0; slot < kRateCount; ++slot) {
        const std::string letter(1, char('A' + slot));
        paper_.columns("PTU " + letter + " " + rateDescription(state_.rates[slot]),
                       money(state_.totalizers[slot]));
    }
    paper_.columns("SUMA PLN", money(sum));
    paper_.columns("LICZBA PARAGONOW", std::to_string(state_.receiptsToday));
    paper_.columns("PARAGONY ANULOWANE", std::to_string(state_.cancelledToday));
    paper_.columns("GOTOWKA W KASIE", money(state_.cash));
    paper_.centered(state_.uniqueNumber);
    paper_.rule('=');

    // Only the day's totals and counters are cleared after printing. Cash stays, and clearing the
    // totalizers is what lets vatRates change rates afterwards.
    state_.totalizers = {};
    state_.receiptsToday = 0;
    state_.cancelledToday = 0;
    return Result::ok();
}

Printer::Result Printer::periodicReport(const Command& command) {
    const std::vector<int64_t>& p = command.params;
    const int rangeError = model_ == Model::Vivo ? kErrorVivoRange : kErrorDate;
    std::vector<const DailyRecord*> chosen;
    int64_t kind = 0;
    std::string range;
    // Seven parameters form a date range YY;MM;DD;YY;MM;DD followed by the kind. The range runs
    // from 00:00:00 on the first day to 23:59:59 on the last, both ends included.
    if (p.size() == 7) {
        if (!command.fields.empty()) return Result::fail(kErrorParameter);
        // The two-digit year check runs before fullYear and the DateTime build.
        if (p[0] < 0 || p[0] > 99 || p[3] < 0 || p[3] > 99) return Result::fail(kErrorDate);
        const DateTime from{fullYear(p[0]), int(p[1]), int(p[2]), 0, 0, 0};
        const DateTime to{fullYear(p[3]), int(p[4]), int(p[5]), 23, 59, 59};
        if (!from.valid() || !to.valid()) return Result::fail(kErrorDate);
        if (to < from) return Result::fail(rangeError);
        kind = p[6];
        range = from.text().substr(0, 10) + " - " + to.text().substr(0, 10);
        for (const DailyRecord& record : state_.records) {
            // Only records of kind 10 are summed in either form of the report.
            if (record.kind == 10 && !(record.at < from) && !(to < record.at)) {
                chosen.push_back(&record);
            }
        }
    } else if (p.size() == 1) {
        FieldReader fields(command.fields);
        int64_t from = 0, to = 0;
        if (!wholeField(fields, from) || !wholeField(fields, to) || !fields.atEnd()) {
            return Result::fail(kErrorParameter);
        }
        if (from < 1 || to < from) {
            return Result::fail(model_ == Model::Vivo ? kErrorVivoRange : kErrorParameter);
        }
        kind = p[0];
        range = "nr " + std::to_string(from) + " - " + std::to_string(to);
        for (const DailyRecord& record : state_.records) {
            if (record.kind == 10 && record.counters[0] >= from && record.counters[0] <= to) {
                chosen.push_back(&record);
            }
        }
    } else {
        return Result::fail(kErrorParameterCount);
    }

    printHeader(periodicTitle(kind), "");
    if (!fiscalKind(kind)) paper_.centered("NIEFISKALNY");
    paper_.line("Okres: " + range);
    std::array<int64_t, 8> sums{};
    for (const DailyRecord* record : chosen) {
        if (fiscalKind(kind)) {
            paper_.columns("Raport dobowy nr " + std::to_string(record->counters[0]) + " " +
                               record->at.text().substr(0, 10),
                           money(record->totals[7]));
        }
        // All eight totals are summed, including the grand total at index 7, which is printed as
        // SUMA PLN.
        for (size_t i = 0; i < sums.size(); ++i) sums[i] += record->totals[i];
    }
    for (int slot = 0; slot < kRateCount; ++slot) {
        paper_.columns(std::string("SPRZEDAZ ") + char('A' + slot), money(sums[slot]));
    }
    paper_.columns("SUMA PLN", money(sums[7]));
    paper_.columns("LICZBA RAPORTOW DOBOWYCH", std::to_string(chosen.size()));
    paper_.rule('=');
    return Result::ok();
}

Printer::Result Printer::cashMovement(const Command& command, bool in) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    const int syntaxError = in ? kErrorCashIn : kErrorCashOut;
    FieldReader fields(command.fields);
    const auto field = fields.number();
    const auto amount = field ? parseFixed(*field, 2) : std::nullopt;
    if (!amount || *amount <= 0 || !fields.atEnd()) return Result::fail(syntaxError);
    int error = 0;
    if (in) {
        // A cash-in that would push the drawer past kMaxCash changes nothing and prints nothing.
        if (state_.cash + *amount > kMaxCash) return Result::fail(kErrorCashOverflow);
        state_.cash += *amount;
    } else if (*amount > state_.cash) {
        // The printer pays out, and reports that the drawer went to zero.
        state_.cash = 0;
        // A cash-out above the drawer empties it, still prints the slip and then fails with this
        // error. The caller thus sees a failure even though state and paper have changed.
        error = kErrorCashNegative;
    } else {
        state_.cash -= *amount;
    }
    printHeader(in ? "WPLATA DO KASY" : "WYPLATA Z KASY", "");
    paper_.columns("KWOTA", money(*amount));
    paper_.columns("STAN KASY", money(state_.cash));
    paper_.rule('=');
    return error != 0 ? Result::fail(error) : Result::ok();
}

// Login and logout take the same two fields. The length limits apply to the untrimmed text and the
// emptiness check to the trimmed text. A logout clears the stored cashier and till whatever names
// it carries.
Printer::Result Printer::cashier(const Command& command, bool login) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    FieldReader fields(command.fields);
    const auto name = fields.text();
    const auto till = fields.text();
    if (!name || !till || !fields.atEnd()) return Result::fail(kErrorParameter);
    const std::string trimmedName = trimRight(*name), trimmedTill = trimRight(*till);
    if (trimmedName.empty() || name->size() > kMaxCashier || trimmedTill.empty() ||
        till->size() > kMaxTill) {
        return Result::fail(kErrorCashierCode);
    }
    printHeader(login ? "LOGOWANIE KASJERA" : "WYLOGOWANIE KASJERA", "");
    paper_.line("Kasjer: " + mazoviaToUtf8(trimmedName));
    paper_.line("Kasa: " + mazoviaToUtf8(trimmedTill));
    paper_.rule('=');
    state_.cashier = login ? trimmedName : "";
    state_.till = login ? trimmedTill : "";
    return Result::ok();
}

// The first count slots are replaced and the rest keep their current rates. The changes are made
// in a copy, so any error leaves state_.rates untouched. A rate must be below kRateExempt or equal
// one of the two sentinels. Field errors are reported before the non-zero totals check.
Printer::Result Printer::vatRates(const Command& command) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    const int64_t count = command.params[0];
    if (count < 1 || count > kRateCount) return Result::fail(kErrorRateCount);
    FieldReader fields(command.fields);
    std::array<int64_t, kRateCount> rates = state_.rates;
    for (int64_t slot = 0; slot < count; ++slot) {
        const auto field = fields.number();
        if (!field) return Result::fail(kErrorRateCount);
        const auto rate = parseFixed(*field, 2);
        if (!rate || *rate < 0 ||
            (*rate >= kRateExempt && *rate != kRateExempt && *rate != kRateUnused)) {
            return Result::fail(kErrorValue);
        }
        rates[slot] = *rate;
    }
    if (!fields.atEnd()) return Result::fail(kErrorRateCount);
    for (int64_t total : state_.totalizers) {
        if (total != 0) return Result::fail(kErrorNonZeroTotals);
    }
    state_.rates = rates;
    printHeader("ZMIANA STAWEK PTU", "");
    for (int slot = 0; slot < kRateCount; ++slot) {
        paper_.columns(std::string("PTU ") + char('A' + slot), rateDescription(rates[slot]));
    }
    paper_.rule('=');
    return Result::ok();
}

Printer::Result Printer::errorMode(const Command& command) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    // The mode is stored as given, with no check on its range.
    state_.errorMode = int(command.params[0]);
    return Result::ok();
}

}  // namespace emulator
