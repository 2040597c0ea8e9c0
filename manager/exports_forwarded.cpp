// The exports that only forward: to the driver's entry point of the same name
// with a leading underscore, or to the terminal in remote mode.
#include <vector>

#include "contract/export.h"
#include "manager/dispatch.h"
#include "manager/entry_point_types.h"
#include "manager/ledgix.h"
#include "manager/remote_mode.h"

using ledgix::callEntry;
using ledgix::guarded;
using ledgix::TextVariableOrSpare;
using ledgix::VariableOrSpare;
using ledgix::remote::CallParameter;
namespace entry = ledgix::entry;
namespace remote = ledgix::remote;
namespace text = platform::text;

namespace {

int32_t forwardNoArgs(const char* name, const char* entryName) {
    return guarded([&] {
        if (remote::remoteModeOn()) return remote::call(name);
        return callEntry<entry::NoArgs>(entryName);
    });
}

CallParameter intParam(const char* name, int32_t value) {
    return {name, 'I', remote::integerText(value)};
}
CallParameter realParam(const char* name, double value) {
    return {name, 'R', remote::realText(value)};
}
CallParameter textParam(const char* name, std::string_view value) {
    return {name, 'S', std::string(value)};
}

// Remote call whose parameters are all integers sent back: on 0 the values
// come back into the variables; a value that is not a number gives 107 and
// leaves every variable as it was.
int32_t remoteIntegersBack(const char* name, std::vector<CallParameter> params,
                           std::initializer_list<int32_t*> variables) {
    int32_t rc = remote::call(name, params);
    if (rc != 0) return rc;
    std::vector<int32_t> values;
    for (const auto& p : params) {
        auto value = remote::parseInteger(p.value);
        if (!value) return ledgix::kBadReply;
        values.push_back(*value);
    }
    size_t i = 0;
    for (int32_t* variable : variables) {
        if (variable != nullptr) *variable = values[i];
        ++i;
    }
    return 0;
}

// Remote call with one text variable sent and sent back.
int32_t remoteTextBack(const char* name, const char* paramName, DfText* variable) {
    std::vector<CallParameter> params = {textParam(paramName, text::read(variable))};
    int32_t rc = remote::call(name, params);
    if (rc == 0) text::assign(variable, params[0].value);
    return rc;
}

int32_t forwardTextVariable(const char* name, const char* entryName, const char* paramName,
                            DfText* variable) {
    return guarded([&] {
        if (remote::remoteModeOn()) return remoteTextBack(name, paramName, variable);
        TextVariableOrSpare out(variable);
        return callEntry<entry::TextVar>(entryName, out.get());
    });
}

}  // namespace

DF_EXPORT int32_t dfInicjujPort(void) {
    return forwardNoArgs("dfInicjujPort", "_dfInicjujPort");
}

DF_EXPORT int32_t dfZamknijPort(void) {
    return guarded([&] {
        if (remote::remoteModeOn()) return remote::call("dfZamknijPort");
        return callEntry<entry::NoResult>("_dfZamknijPort");
    });
}

DF_EXPORT int32_t dfPonowDrukowanieDokumentu(void) {
    return forwardNoArgs("dfPonowDrukowanieDokumentu", "_dfPonowDrukowanieDokumentu");
}

DF_EXPORT int32_t dfAnulujParagon(void) {
    return forwardNoArgs("dfAnulujParagon", "_dfAnulujParagon");
}

DF_EXPORT int32_t dfRaportDobowy(void) {
    return forwardNoArgs("dfRaportDobowy", "_dfRaportDobowy");
}

DF_EXPORT int32_t dfDrukujTowaryZablokowane(void) {
    return forwardNoArgs("dfDrukujTowaryZablokowane", "_dfDrukujTowaryZablokowane");
}

DF_EXPORT int32_t dfWyswietlZegarNaWyswietlaczu(void) {
    return forwardNoArgs("dfWyswietlZegarNaWyswietlaczu", "_dfWyswietlZegarNaWyswietlaczu");
}

DF_EXPORT int32_t dfZdalneWylaczenieDrukarki(void) {
    return forwardNoArgs("dfZdalneWylaczenieDrukarki", "_dfZdalneWylaczenieDrukarki");
}

DF_EXPORT int32_t dfWyslijStawkiPodatkowe(double a, double b, double c, double d, double e,
                                          double f) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {realParam("A", a), realParam("B", b),
                                                 realParam("C", c), realParam("D", d),
                                                 realParam("E", e), realParam("F", f)};
            return remote::call("dfWyslijStawkiPodatkowe", params);
        }
        return callEntry<entry::SendRates>("_dfWyslijStawkiPodatkowe", a, b, c, d, e, f);
    });
}

DF_EXPORT int32_t dfPobierzCzas(int32_t* hour, int32_t* minute) {
    return guarded([&] {
        if (remote::remoteModeOn())
            return remoteIntegersBack(
                "dfPobierzCzas",
                {intParam("godzina", hour ? *hour : 0), intParam("minuta", minute ? *minute : 0)},
                {hour, minute});
        VariableOrSpare h(hour), m(minute);
        return callEntry<entry::ReadTime>("_dfPobierzCzas", h.get(), m.get());
    });
}

DF_EXPORT int32_t dfPrzestawCzas(int32_t minutes) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {intParam("IleMinut", minutes)};
            return remote::call("dfPrzestawCzas", params);
        }
        return callEntry<entry::IntArg>("_dfPrzestawCzas", minutes);
    });
}

DF_EXPORT int32_t dfPobierzDate(int32_t* year, int32_t* month, int32_t* day) {
    return guarded([&] {
        if (remote::remoteModeOn())
            return remoteIntegersBack(
                "dfPobierzDate",
                {intParam("rok", year ? *year : 0), intParam("miesiac", month ? *month : 0),
                 intParam("dzien", day ? *day : 0)},
                {year, month, day});
        VariableOrSpare y(year), m(month), d(day);
        return callEntry<entry::ReadDate>("_dfPobierzDate", y.get(), m.get(), d.get());
    });
}

DF_EXPORT int32_t dfWyswietlacz(int32_t code, DfText displayText, int32_t length) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {intParam("kodNapisu", code),
                                                 textParam("Tekst", text::view(displayText)),
                                                 intParam("DlugoscTekstu", length)};
            return remote::call("dfWyswietlacz", params);
        }
        return callEntry<entry::Display>("_dfWyswietlacz", code, displayText, length);
    });
}

DF_EXPORT int32_t dfSTAN_DRUKARKI(DfText* description) {
    return forwardTextVariable("dfSTAN_DRUKARKI", "_dfSTAN_DRUKARKI", "OpisyBitowStatusu",
                               description);
}

DF_EXPORT int32_t dfWyswietlNapisNaWyswietlaczu(DfText displayText) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {textParam("Napis", text::view(displayText))};
            return remote::call("dfWyswietlNapisNaWyswietlaczu", params);
        }
        return callEntry<entry::TextArg>("_dfWyswietlNapisNaWyswietlaczu", displayText);
    });
}

DF_EXPORT int32_t dfWyswietlKwoteNaWyswietlaczu(double amount) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {realParam("Kwota", amount)};
            return remote::call("dfWyswietlKwoteNaWyswietlaczu", params);
        }
        return callEntry<entry::DoubleArg>("_dfWyswietlKwoteNaWyswietlaczu", amount);
    });
}

DF_EXPORT int32_t dfOtworzSzuflade(int32_t drawer) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {intParam("NumerSzuflady", drawer)};
            return remote::call("dfOtworzSzuflade", params);
        }
        return callEntry<entry::IntArg>("_dfOtworzSzuflade", drawer);
    });
}

DF_EXPORT int32_t dfNumerUnikatowy(DfText* number) {
    return forwardTextVariable("dfNumerUnikatowy", "_dfNumerUnikatowy", "NumerUnikatowy", number);
}

DF_EXPORT int32_t dfNumerOstatniegoParagonu(DfText* number) {
    return forwardTextVariable("dfNumerOstatniegoParagonu", "_dfNumerOstatniegoParagonu",
                               "NumerOstatniegoPar", number);
}

DF_EXPORT int32_t dfNumerStanowiska(DfText* number) {
    return forwardTextVariable("dfNumerStanowiska", "_dfNumerStanowiska", "NumerStanowiska",
                               number);
}

DF_EXPORT int32_t dfKodObslugujacego(DfText* code) {
    return forwardTextVariable("dfKodObslugujacego", "_dfKodObslugujacego", "KodObslugujacego",
                               code);
}

DF_EXPORT int32_t dfWersjaDrukarki(DfText* type, DfText* version) {
    return guarded([&] {
        if (remote::remoteModeOn()) {
            std::vector<CallParameter> params = {textParam("typ_drukarki", text::read(type)),
                                                 textParam("wersja_druk", text::read(version))};
            int32_t rc = remote::call("dfWersjaDrukarki", params);
            if (rc == 0) {
                text::assign(type, params[0].value);
                text::assign(version, params[1].value);
            }
            return rc;
        }
        TextVariableOrSpare t(type), v(version);
        return callEntry<entry::TwoTextVars>("_dfWersjaDrukarki", t.get(), v.get());
    });
}

DF_EXPORT int32_t dfPobierzRaportyDobowe(struct TDailyTotals* report, double date) {
    return guarded([&] {
        // A host that passes no record gets the result alone.
        TDailyTotals spare{};
        if (report == nullptr) report = &spare;
        return callEntry<entry::DailyReports>("_dfPobierzRaportyDobowe", report, date);
    });
}
