// Receipt transaction: start ($h), item lines ($l), closing frame with
// payments and deposits ($y), cancel ($e).
#include <algorithm>

#include "tools/emulator/decimal.h"
#include "tools/emulator/mazovia.h"
#include "tools/emulator/printer.h"

namespace emulator {

namespace {

constexpr int kErrorParameterCount = 3;
constexpr int kErrorParameter = 4;
constexpr int kErrorName = 16;
constexpr int kErrorQuantity = 17;
constexpr int kErrorRate = 18;
constexpr int kErrorPrice = 19;
constexpr int kErrorValue = 20;
constexpr int kErrorNoTransaction = 21;
constexpr int kErrorLineCount = 23;
constexpr int kErrorPayment = 26;
constexpr int kErrorTotal = 27;
constexpr int kErrorText = 34;
// Returned only by the VIVO model, when "$h" arrives while a receipt is already open.
constexpr int kErrorVivoReceiptOpen = 1002;

// Upper limits, in bytes, on the text fields of item lines and of the closing frame.
constexpr size_t kMaxName = 40;
constexpr size_t kMaxStation = 8;
constexpr size_t kMaxCashier = 32;
constexpr size_t kMaxNumber = 10;
constexpr size_t kMaxPaymentName = 16;
constexpr int64_t kMaxPayments = 5;
constexpr int64_t kMaxDeposits = 32;

// "1.0000" -> "1", "0.2500" -> "0.25".
std::string quantityText(int64_t quantity) {
    // The trimming depends on formatFixed with four decimals always writing a point. With that,
    // "2.5000" becomes "2.5" and "3.0000" becomes "3".
    std::string text = formatFixed(quantity, 4);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string rateText(int64_t rate) {
    return formatFixed(rate, 2) + " %";
}

// Tax contained in a gross amount, rounded half up to a grosz.
int64_t taxOf(int64_t gross, int64_t rate) {
    // The rate is in hundredths of a percent, and the tax inside a gross amount is gross * rate /
    // (10000 + rate). The code computes twice that value, truncated, then rounds away from zero.
    // Example: gross 100 at rate 2300 gives 460000 / 12300 = 37, and (37 + 1) / 2 = 19 grosze. The
    // 128-bit product keeps gross * rate * 2 from overflowing.
    const __int128 scaled = __int128(gross) * rate * 2 / (10000 + rate);
    return int64_t((scaled + (scaled >= 0 ? 1 : -1)) / 2);
}

// Reads amount fields in order and keeps the first failure's error number.
struct AmountReader {
    FieldReader& fields;
    int error = 0;

    // After the first failure every later call reads no field and returns 0, so error keeps the
    // first failure. A missing field gives kErrorParameterCount, and an unparsable or negative
    // amount gives the caller's error. Callers check error once, after the whole sequence.
    int64_t next(int badValueError) {
        if (error != 0) return 0;
        const auto field = fields.number();
        const auto value = field ? parseFixed(*field, 2) : std::nullopt;
        if (!field)
            error = kErrorParameterCount;
        else if (!value || *value < 0)
            error = badValueError;
        return error == 0 ? *value : 0;
    }
};

struct Deposit {
    int64_t number = 0;
    int64_t units = 0;
    int64_t amount = 0;  // for all units
};

}  // namespace

// The receipt counter is incremented before the header is printed, so the printed number is the
// new receipt's number. A receipt that is later cancelled still uses up its number.
Printer::Result Printer::startReceipt(const Command& command) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    if (!command.fields.empty()) return Result::fail(kErrorParameter);
    if (state_.transaction) {
        return Result::fail(model_ == Model::Vivo ? kErrorVivoReceiptOpen : errorWrongMode());
    }
    Transaction transaction;
    transaction.number = ++state_.receiptCounter;
    // Zero means no item count was announced. Only a VIVO close with a positive count compares it
    // with the lines actually sent.
    transaction.announcedItems = int(command.params[0]);
    state_.transaction = transaction;
    printHeader(state_.fiscal ? "PARAGON FISKALNY" : "PARAGON NIEFISKALNY",
                std::to_string(transaction.number));
    return Result::ok();
}

// Fields are read in a fixed order: name, quantity with four decimals, rate letter, price, then
// line value. The single parameter must be present, but its value is not read.
Printer::Result Printer::itemLine(const Command& command) {
    if (!state_.transaction) return Result::fail(kErrorNoTransaction);
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    FieldReader fields(command.fields);
    const auto name = fields.text();
    if (!name || name->empty() || name->size() > kMaxName) return Result::fail(kErrorName);
    const auto quantityField = fields.text();
    const auto quantity = quantityField ? parseFixed(*quantityField, 4) : std::nullopt;
    if (!quantity || *quantity <= 0) return Result::fail(kErrorQuantity);
    const auto letter = fields.number();
    if (!letter || letter->size() != 1 || (*letter)[0] < 'A' || (*letter)[0] > 'G') {
        return Result::fail(kErrorRate);
    }
    // The letters 'A' to 'G' map to rate slots 0 to 6. A slot marked kRateUnused is refused just
    // like a bad letter.
    const int slot = (*letter)[0] - 'A';
    if (state_.rates[slot] == kRateUnused) return Result::fail(kErrorRate);
    const auto priceField = fields.number();
    const auto price = priceField ? parseFixed(*priceField, 2) : std::nullopt;
    if (!price || *price < 0) return Result::fail(kErrorPrice);
    const auto valueField = fields.number();
    const auto value = valueField ? parseFixed(*valueField, 2) : std::nullopt;
    if (!value || *value < 0) return Result::fail(kErrorValue);
    // The line value must be price times quantity, give or take a grosz.
    const __int128 exact = __int128(*price) * *quantity;  // grosze * 10^4
    const __int128 difference = __int128(*value) * 10000 - exact;
    if (difference > 10000 || difference < -10000) return Result::fail(kErrorValue);
    if (!fields.atEnd()) return Result::fail(kErrorParameter);

    // An item only extends the open transaction and prints its line. Totalizers and cash change
    // only when the receipt is closed.
    state_.transaction->items.push_back({*name, *quantity, slot, *price, *value});
    paper_.line(mazoviaToUtf8(*name));
    paper_.columns("   " + quantityText(*quantity) + " x " + money(*price),
                   money(*value) + " " + *letter);
    return Result::ok();
}

Printer::Result Printer::closeReceipt(const Command& command) {
    if (!state_.transaction) return Result::fail(kErrorNoTransaction);
    const std::vector<int64_t>& p = command.params;
    // Parameters 5 and 6 are the numbers of taken (P) and returned (Z) deposits, and parameter 8
    // is the number of payment forms. The payment form codes start at p[11].
    if (p.size() < 12) return Result::fail(kErrorParameterCount);
    const int64_t depositsP = p[5], depositsZ = p[6], payments = p[8];
    if (depositsP < 0 || depositsZ < 0 || payments < 0 || payments > kMaxPayments ||
        depositsP + depositsZ > kMaxDeposits) {
        return Result::fail(kErrorParameter);
    }
    // Each payment form adds one parameter, but at least one is always required. Two payments need
    // 13 parameters, and zero payments still need 12.
    if (p.size() != size_t(11 + std::max<int64_t>(payments, 1))) {
        return Result::fail(kErrorParameterCount);
    }

    FieldReader fields(command.fields);
    const auto station = fields.text();
    const auto cashier = fields.text();
    const auto number = fields.text();
    if (!station || !cashier || !number) return Result::fail(kErrorParameterCount);
    if (station->size() > kMaxStation || cashier->size() > kMaxCashier ||
        number->size() > kMaxNumber) {
        return Result::fail(kErrorText);
    }
    std::vector<std::string> paymentNames;
    for (int64_t i = 0; i < payments; ++i) {
        const auto name = fields.text();
        if (!name) return Result::fail(kErrorParameterCount);
        if (name->size() > kMaxPaymentName) return Result::fail(kErrorText);
        paymentNames.push_back(*name);
    }
    // Deposit numbers, then their unit counts, kind P first, then kind Z.
    std::vector<Deposit> deposits(size_t(depositsP + depositsZ));
    // Handles the P deposits (indices 0..P-1) and then the Z deposits (P..P+Z-1). Each group is
    // read twice, first the numbers and then the unit counts. With P=2 and Z=1 the order is nP0,
    // nP1, uP0, uP1, nZ0, uZ0. A unit count of zero is refused.
    for (auto [first, count] : {std::pair{int64_t(0), depositsP}, {depositsP, depositsZ}}) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int64_t i = first; i < first + count; ++i) {
                const auto field = fields.text();
                if (!field) return Result::fail(kErrorParameterCount);
                const auto whole = parseWhole(*field);
                if (!whole || *whole < 0 || (pass == 1 && *whole == 0)) {
                    return Result::fail(kErrorParameter);
                }
                (pass == 0 ? deposits[i].number : deposits[i].units) = *whole;
            }
        }
    }
    // Amounts: total, two zeros, cash, the payments, the change, the deposits.
    AmountReader amounts{fields};
    // The two zero fields and the change field are only checked to be non-negative amounts and are
    // then dropped. The change that gets printed is computed below.
    const int64_t total = amounts.next(kErrorTotal);
    amounts.next(kErrorParameter);
    amounts.next(kErrorParameter);
    const int64_t cashTendered = amounts.next(kErrorPayment);
    std::vector<int64_t> paymentAmounts;
    for (int64_t i = 0; i < payments; ++i) paymentAmounts.push_back(amounts.next(kErrorPayment));
    amounts.next(kErrorPayment);
    for (Deposit& deposit : deposits) {
        const int64_t value = amounts.next(kErrorPrice);
        // The Thermal is given the unit amount, the VIVO the amount of the entry.
        deposit.amount = model_ == Model::Thermal ? value * deposit.units : value;
    }
    // Amount errors are reported only after every amount field has been read.
    if (amounts.error != 0) return Result::fail(amounts.error);
    if (!fields.atEnd()) return Result::fail(kErrorParameter);

    const Transaction& receipt = *state_.transaction;
    if (receipt.items.empty()) return Result::fail(kErrorLineCount);
    if (model_ == Model::Vivo && receipt.announcedItems > 0 &&
        size_t(receipt.announcedItems) != receipt.items.size()) {
        return Result::fail(kErrorLineCount);
    }
    // Item values are summed per rate slot. Their total must equal the declared total exactly,
    // with no tolerance.
    std::array<int64_t, kRateCount> sales{};
    for (const ReceiptItem& item : receipt.items) sales[item.rateSlot] += item.value;
    int64_t itemSum = 0;
    for (int64_t sale : sales) itemSum += sale;
    if (itemSum != total) return Result::fail(kErrorTotal);

    int64_t depositBalance = 0;
    for (size_t i = 0; i < deposits.size(); ++i) {
        // Taken deposits (the first depositsP entries) raise the amount due, and returned ones
        // lower it.
        depositBalance += int64_t(i) < depositsP ? deposits[i].amount : -deposits[i].amount;
    }
    int64_t paid = cashTendered;
    for (int64_t value : paymentAmounts) paid += value;
    const int64_t due = total + depositBalance;
    // Change is never negative, and paying less than the amount due is not refused. Example: total
    // 10.00, one taken deposit of 0.50 and cash 20.00 give due 10.50 and change 9.50.
    const int64_t change = std::max<int64_t>(0, paid - due);

    // Printed.
    paper_.rule();
    // Exempt slots print their sales without a PTU line and add nothing to the tax sum.
    int64_t taxSum = 0;
    for (int slot = 0; slot < kRateCount; ++slot) {
        if (sales[slot] == 0) continue;
        const std::string letter(1, char('A' + slot));
        if (state_.rates[slot] == kRateExempt) {
            paper_.columns("SPRZEDAZ ZWOLNIONA " + letter, money(sales[slot]));
            continue;
        }
        const int64_t tax = taxOf(sales[slot], state_.rates[slot]);
        taxSum += tax;
        paper_.columns("SPRZEDAZ OPODATK. " + letter, money(sales[slot]));
        paper_.columns("PTU " + letter + " " + rateText(state_.rates[slot]), money(tax));
    }
    paper_.columns("SUMA PTU", money(taxSum));
    paper_.columns("SUMA PLN", money(total));
    for (size_t i = 0; i < deposits.size(); ++i) {
        const bool taken = int64_t(i) < depositsP;
        paper_.columns(std::string(taken ? "KAUCJA POBRANA" : "KAUCJA ZWROCONA") + " nr " +
                           std::to_string(deposits[i].number) + " x" +
                           std::to_string(deposits[i].units),
                       money(taken ? deposits[i].amount : -deposits[i].amount));
    }
    if (!deposits.empty()) paper_.columns("DO ZAPLATY", money(due));
    for (size_t i = 0; i < paymentNames.size(); ++i) {
        paper_.columns(
            mazoviaToUtf8(paymentNames[i]) + " (forma " + std::to_string(p[11 + i]) + ")",
            money(paymentAmounts[i]));
    }
    // The cash line is printed when cash was tendered, or when there are no other payment forms,
    // so even 0.00 cash appears then.
    if (cashTendered > 0 || paymentNames.empty()) paper_.columns("GOTOWKA", money(cashTendered));
    paper_.columns("RESZTA", money(change));
    paper_.rule();
    paper_.line("Kasa: " + mazoviaToUtf8(*station) + "  Kasjer: " + mazoviaToUtf8(*cashier));
    if (!number->empty()) paper_.line("Numer: " + mazoviaToUtf8(*number));
    paper_.columns("#" + std::to_string(receipt.number), clock_.now().text());
    paper_.centered(state_.fiscal ? "PARAGON FISKALNY" : "NIEFISKALNY");
    paper_.centered(state_.uniqueNumber);
    paper_.rule('=');

    // State changes only after the whole receipt has printed. The drawer gains only the cash
    // tendered minus the change, never the other payment forms, and is floored at zero. With 20.00
    // tendered and 9.50 change it grows by 10.50.
    for (int slot = 0; slot < kRateCount; ++slot) state_.totalizers[slot] += sales[slot];
    state_.cash = std::max<int64_t>(0, state_.cash + cashTendered - change);
    ++state_.receiptsToday;
    state_.lastTransactionOk = true;
    state_.transaction.reset();
    return Result::ok();
}

// The parameter count is checked before the open transaction, so a malformed cancel without a
// receipt reports error 3, not 21. The cancelled receipt keeps its number and is counted in
// cancelledToday for the daily report.
Printer::Result Printer::cancelReceipt(const Command& command) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    if (!state_.transaction) return Result::fail(kErrorNoTransaction);
    paper_.rule();
    paper_.centered("PARAGON ANULOWANY");
    paper_.columns("#" + std::to_string(state_.transaction->number), clock_.now().text());
    paper_.rule('=');
    state_.transaction.reset();
    state_.lastTransactionOk = false;
    ++state_.cancelledToday;
    return Result::ok();
}

}  // namespace emulator
