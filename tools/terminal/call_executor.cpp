#include "tools/terminal/call_executor.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/date_time.h"
#include "tools/host/host_text.h"
#include "tools/terminal/request.h"
#include "tools/terminal/wire_values.h"

namespace terminal {
namespace {

// A call's outcome: the result, and the output values when it has them.
struct Outcome {
    int32_t result;
    std::optional<std::vector<std::string>> values;
};

using host::Text;

struct Args {
    const host::LedgixApi& api;
    const std::vector<RemoteParameter>& params;
    int32_t integer(size_t i) const { return *readInteger(params[i].value); }
    double real(size_t i) const { return *readReal(params[i].value); }
    const std::string& text(size_t i) const { return params[i].value; }
};

using Handler = std::function<Outcome(const Args&)>;

struct Function {
    std::string types;  // the parameter type letters expected, in order
    Handler handler;
};

Outcome plain(int32_t result) {
    return {result, std::nullopt};
}

Outcome textBack(const host::LedgixApi& api, int32_t (*fn)(DfText*), const std::string& sent) {
    Text value(api, sent);
    int32_t rc = fn(value.var());
    return {rc, std::vector<std::string>{wireText(value.str())}};
}

const std::map<std::string, Function>& functions() {
    static const std::map<std::string, Function> table = {
        {"dfInicjujPort", {"", [](const Args& a) { return plain(a.api.dfInicjujPort()); }}},
        {"dfPonowDrukowanieDokumentu",
         {"", [](const Args& a) { return plain(a.api.dfPonowDrukowanieDokumentu()); }}},
        {"dfAnulujParagon", {"", [](const Args& a) { return plain(a.api.dfAnulujParagon()); }}},
        {"dfRaportDobowy", {"", [](const Args& a) { return plain(a.api.dfRaportDobowy()); }}},
        {"dfDrukujTowaryZablokowane",
         {"", [](const Args& a) { return plain(a.api.dfDrukujTowaryZablokowane()); }}},
        {"dfWyswietlZegarNaWyswietlaczu",
         {"", [](const Args& a) { return plain(a.api.dfWyswietlZegarNaWyswietlaczu()); }}},
        {"dfZdalneWylaczenieDrukarki",
         {"", [](const Args& a) { return plain(a.api.dfZdalneWylaczenieDrukarki()); }}},
        {"dfRaportFiskalnyOkresowy",
         {"", [](const Args& a) { return plain(a.api.dfRaportFiskalnyOkresowy()); }}},
        {"dfOpcjeDrukarek", {"", [](const Args& a) { return plain(a.api.dfOpcjeDrukarek()); }}},
        {"dfOpcjeAktywnejDrukarki",
         {"", [](const Args& a) { return plain(a.api.dfOpcjeAktywnejDrukarki()); }}},
        {"dfDrukujParagon",
         {"SD",
          [](const Args& a) {
              DfDokument* receipt = a.api.dfUtworzDokument();
              a.api.dfWczytajDokument(receipt, receiptFromWire(a.text(0)).c_str());
              // The workstation has checked the date already; the date is only
              // passed on (a workstation with other regional settings may
              // write it in a form this machine does not read).
              double date = readDateTime(a.text(1)).value_or(platform::now());
              int32_t rc = a.api.dfDrukujParagon(receipt, date, 0);
              a.api.dfZwolnijDokument(receipt);
              return plain(rc);
          }}},
        {"dfWyslijStawkiPodatkowe",
         {"RRRRRR",
          [](const Args& a) {
              return plain(a.api.dfWyslijStawkiPodatkowe(a.real(0), a.real(1), a.real(2), a.real(3),
                                                         a.real(4), a.real(5)));
          }}},
        {"dfPobierzCzas",
         {"II",
          [](const Args& a) {
              int32_t hour = a.integer(0), minute = a.integer(1);
              int32_t rc = a.api.dfPobierzCzas(&hour, &minute);
              return Outcome{
                  rc, std::vector<std::string>{std::to_string(hour), std::to_string(minute)}};
          }}},
        {"dfPrzestawCzas",
         {"I", [](const Args& a) { return plain(a.api.dfPrzestawCzas(a.integer(0))); }}},
        {"dfPobierzDate",
         {"III",
          [](const Args& a) {
              int32_t year = a.integer(0), month = a.integer(1), day = a.integer(2);
              int32_t rc = a.api.dfPobierzDate(&year, &month, &day);
              return Outcome{rc,
                             std::vector<std::string>{std::to_string(year), std::to_string(month),
                                                      std::to_string(day)}};
          }}},
        {"dfWyswietlacz",
         {"ISI",
          [](const Args& a) {
              Text text(a.api, a.text(1));
              return plain(a.api.dfWyswietlacz(a.integer(0), text.get(), a.integer(2)));
          }}},
        {"dfSTAN_DRUKARKI",
         {"S", [](const Args& a) { return textBack(a.api, a.api.dfSTAN_DRUKARKI, a.text(0)); }}},
        {"dfOpisBledu",
         {"I",
          [](const Args& a) {
              Text description(a.api, "");
              a.api.dfOpisBledu(description.var(), a.integer(0));
              return Outcome{0, std::vector<std::string>{wireText(description.str())}};
          }}},
        {"dfWyswietlNapisNaWyswietlaczu",
         {"S",
          [](const Args& a) {
              Text text(a.api, a.text(0));
              return plain(a.api.dfWyswietlNapisNaWyswietlaczu(text.get()));
          }}},
        {"dfWyswietlKwoteNaWyswietlaczu",
         {"R",
          [](const Args& a) { return plain(a.api.dfWyswietlKwoteNaWyswietlaczu(a.real(0))); }}},
        {"dfOtworzSzuflade",
         {"I", [](const Args& a) { return plain(a.api.dfOtworzSzuflade(a.integer(0))); }}},
        {"dfNumerUnikatowy",
         {"S", [](const Args& a) { return textBack(a.api, a.api.dfNumerUnikatowy, a.text(0)); }}},
        {"dfNumerOstatniegoParagonu",
         {"S",
          [](const Args& a) {
              return textBack(a.api, a.api.dfNumerOstatniegoParagonu, a.text(0));
          }}},
        {"dfNumerStanowiska",
         {"S", [](const Args& a) { return textBack(a.api, a.api.dfNumerStanowiska, a.text(0)); }}},
        {"dfKodObslugujacego",
         {"S", [](const Args& a) { return textBack(a.api, a.api.dfKodObslugujacego, a.text(0)); }}},
        {"dfWersjaDrukarki",
         {"SS",
          [](const Args& a) {
              Text type(a.api, a.text(0)), version(a.api, a.text(1));
              int32_t rc = a.api.dfWersjaDrukarki(type.var(), version.var());
              return Outcome{
                  rc, std::vector<std::string>{wireText(type.str()), wireText(version.str())}};
          }}},
    };
    return table;
}

// Every number can be read as its letter says.
bool valuesReadable(const std::vector<RemoteParameter>& params) {
    for (const auto& p : params) {
        if (p.type == 'I' && !readInteger(p.value)) return false;
        if (p.type == 'R' && !readReal(p.value)) return false;
    }
    return true;
}

std::string replyOf(const Outcome& outcome) {
    return outcome.values ? valuesReply(outcome.result, *outcome.values)
                          : resultReply(outcome.result);
}

// Load results after which no library is loaded.
bool leftNothingLoaded(int32_t rc) {
    return (rc >= 201 && rc <= 205) || rc == 207;
}

}  // namespace

CallExecutor::CallExecutor(const host::LedgixApi& api, std::string directory)
    : api_(api), directory_(std::move(directory)) {}

int32_t CallExecutor::load(uint64_t client) {
    int32_t rc;
    if (loaded_) {
        // Already loaded for another workstation: reopen the port if needed.
        rc = api_.dfInicjujPort();
    } else {
        Text dir(api_, directory_);
        rc = api_.dfZaladujSterownik(dir.get());
        loaded_ = !leftNothingLoaded(rc);
    }
    if (loaded_) holders_.insert(client);
    return rc;
}

int32_t CallExecutor::unload(uint64_t client) {
    holders_.erase(client);
    if (loaded_ && holders_.empty()) {
        api_.dfZamknijPort();
        api_.dfZwolnijSterownik();
        loaded_ = false;
    }
    return 0;
}

int32_t CallExecutor::closePort(uint64_t client) {
    for (uint64_t holder : holders_)
        if (holder != client) return 0;  // others still print through the port
    return api_.dfZamknijPort();
}

std::string CallExecutor::execute(uint64_t client, std::string_view requestLine) {
    std::string error;
    auto request = parseRequest(requestLine, error);
    if (!request) return resultReply(kMalformedRequest);
    std::lock_guard lock(mutex_);
    if (request->params.empty()) {
        if (request->function == "dfZaladujSterownik") return resultReply(load(client));
        if (request->function == "dfZwolnijSterownik") return resultReply(unload(client));
        if (request->function == "dfZamknijPort") return resultReply(closePort(client));
    }
    auto found = functions().find(request->function);
    if (found == functions().end()) return resultReply(kUnknownFunction);
    const Function& function = found->second;
    if (request->params.size() != function.types.size()) return resultReply(kMalformedRequest);
    for (size_t i = 0; i < function.types.size(); ++i)
        if (request->params[i].type != function.types[i]) return resultReply(kMalformedRequest);
    if (!valuesReadable(request->params)) return resultReply(kMalformedRequest);
    return replyOf(function.handler(Args{api_, request->params}));
}

void CallExecutor::releaseAll() {
    std::lock_guard lock(mutex_);
    holders_.clear();
    if (loaded_) {
        api_.dfZamknijPort();
        api_.dfZwolnijSterownik();
        loaded_ = false;
    }
}

void CallExecutor::clientGone(uint64_t client) {
    std::lock_guard lock(mutex_);
    if (holders_.count(client)) unload(client);
}

}  // namespace terminal
