#include "manager/remote_mode.h"

#include <iterator>
#include <memory>
#include <mutex>
#include <type_traits>

#include "manager/error_tables.h"
#include "manager/remote_link.h"
#include "platform/counted_text.h"
#include "platform/cp1250_literal.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace ledgix::remote {
namespace {

const char* const kPromptCaption = "U W A G A !";
const char* const kPromptText =
    "Minął czas oczekiwania na wykonanie polecenia.\r\nCzy chcesz czekać kolejne 15 "
    "sekund?"_cp1250;

bool askKeepWaiting() {
    return ui::showMessageDialogEx(kPromptCaption, kPromptText, ui::MessageKind::Warning,
                                   ui::Tak | ui::Nie, ui::Tak, 0) == ui::mrYes;
}

struct State {
    std::mutex mutex;
    std::string address;
    std::shared_ptr<RemoteLink> link;
};

// Never destroyed: exports may run while the process exits.
State& state() {
    static State* s = new State;
    return *s;
}

std::shared_ptr<RemoteLink> currentLink() {
    std::lock_guard lock(state().mutex);
    return state().link;
}

std::shared_ptr<RemoteLink> startLink(const std::string& address) {
    RemoteLink::Options options;
    options.host = address;
    options.port = kTerminalPort;
    options.maxReplyLength = kMaxReplyLength;
    auto link = std::make_shared<RemoteLink>(options, askKeepWaiting);
    link->start();
    return link;
}

// The link for a new call. One that ended on its own (the terminal restarted,
// hung up, or talked out of turn) is replaced by a new one, once per call;
// one the host stopped (dfZwolnijSterownik) stays ended.
std::shared_ptr<RemoteLink> linkForCall() {
    std::shared_ptr<RemoteLink> old;
    std::shared_ptr<RemoteLink> link;
    {
        std::lock_guard lock(state().mutex);
        if (state().link && state().link->failed() && !state().address.empty()) {
            old = std::move(state().link);
            state().link = startLink(state().address);
        }
        link = state().link;
    }
    if (old) old->stop();
    return link;
}

// One parameter per argument kind; variables are never NULL here (the
// exports put a spare in place of a NULL one).
CallParameter parameter(const char* name, int32_t value) {
    return {name, 'I', integerText(value)};
}
CallParameter parameter(const char* name, double value) {
    return {name, 'R', realText(value)};
}
CallParameter parameter(const char* name, DfText value) {
    return {name, 'S', std::string(platform::text::view(value))};
}
CallParameter parameter(const char* name, const int32_t* variable) {
    return parameter(name, *variable);
}
CallParameter parameter(const char* name, const DfText* variable) {
    return {name, 'S', std::string(platform::text::read(variable))};
}

// Whether a value sent back can go into its variable, and putting it there.
bool readable(const std::string& value, int32_t*) {
    return parseInteger(value).has_value();
}
template <typename T>
bool readable(const std::string&, T) {
    return true;
}
void copyBack(const std::string& value, int32_t* variable) {
    *variable = *parseInteger(value);
}
void copyBack(const std::string& value, DfText* variable) {
    platform::text::assign(variable, value);
}
template <typename T>
void copyBack(const std::string&, T) {}
// The parameters copyBack fills: a call with one returns values.
template <typename T>
constexpr bool kReturnedValue = std::is_same_v<T, int32_t*> || std::is_same_v<T, DfText*>;

// The export's name: the entry point's without its leading underscore.
const char* exportName(const char* entryName) {
    return entryName + 1;
}

template <typename... Args>
int32_t remoteCall(const char* entryName, [[maybe_unused]] const char* const* names, Args... args) {
    std::vector<CallParameter> params;
    [[maybe_unused]] size_t i = 0;
    (params.push_back(parameter(names[i++], args)), ...);
    int32_t rc = call(exportName(entryName), params, (kReturnedValue<Args> || ...));
    if (rc != 0) return rc;
    i = 0;
    if (!(readable(params[i++].value, args) && ...)) return kBadReply;
    i = 0;
    (copyBack(params[i++].value, args), ...);
    return 0;
}

}  // namespace

const Backend& backend() {
    static const Backend table = [] {
        Backend b;
        // The entry point, then the names of its parameters on the wire.
#define LEDGIX_REMOTE_ENTRY(entry, ...)                                                  \
    b.entry = [](auto... args) {                                                         \
        static constexpr const char* names[] = {__VA_ARGS__ __VA_OPT__(, ) nullptr};     \
        static_assert(std::size(names) == sizeof...(args) + 1, "one name per argument"); \
        return remoteCall(#entry, names, args...);                                       \
    };
        LEDGIX_REMOTE_ENTRY(_dfInicjujPort)
        LEDGIX_REMOTE_ENTRY(_dfZamknijPort)
        LEDGIX_REMOTE_ENTRY(_dfPonowDrukowanieDokumentu)
        LEDGIX_REMOTE_ENTRY(_dfAnulujParagon)
        LEDGIX_REMOTE_ENTRY(_dfRaportDobowy)
        LEDGIX_REMOTE_ENTRY(_dfDrukujTowaryZablokowane)
        LEDGIX_REMOTE_ENTRY(_dfWyswietlZegarNaWyswietlaczu)
        LEDGIX_REMOTE_ENTRY(_dfZdalneWylaczenieDrukarki)
        LEDGIX_REMOTE_ENTRY(_dfWyslijStawkiPodatkowe, "A", "B", "C", "D", "E", "F")
        LEDGIX_REMOTE_ENTRY(_dfPobierzCzas, "godzina", "minuta")
        LEDGIX_REMOTE_ENTRY(_dfPrzestawCzas, "IleMinut")
        LEDGIX_REMOTE_ENTRY(_dfPobierzDate, "rok", "miesiac", "dzien")
        LEDGIX_REMOTE_ENTRY(_dfWyswietlacz, "kodNapisu", "Tekst", "DlugoscTekstu")
        LEDGIX_REMOTE_ENTRY(_dfSTAN_DRUKARKI, "OpisyBitowStatusu")
        LEDGIX_REMOTE_ENTRY(_dfWyswietlNapisNaWyswietlaczu, "Napis")
        LEDGIX_REMOTE_ENTRY(_dfWyswietlKwoteNaWyswietlaczu, "Kwota")
        LEDGIX_REMOTE_ENTRY(_dfOtworzSzuflade, "NumerSzuflady")
        LEDGIX_REMOTE_ENTRY(_dfNumerUnikatowy, "NumerUnikatowy")
        LEDGIX_REMOTE_ENTRY(_dfNumerOstatniegoParagonu, "NumerOstatniegoPar")
        LEDGIX_REMOTE_ENTRY(_dfNumerStanowiska, "NumerStanowiska")
        LEDGIX_REMOTE_ENTRY(_dfKodObslugujacego, "KodObslugujacego")
        LEDGIX_REMOTE_ENTRY(_dfWersjaDrukarki, "typ_drukarki", "wersja_druk")
#undef LEDGIX_REMOTE_ENTRY
        return b;
    }();
    return table;
}

void setTerminalAddress(const std::string& address) {
    std::shared_ptr<RemoteLink> old;
    {
        std::lock_guard lock(state().mutex);
        state().address = address;
        old = std::move(state().link);
        if (!address.empty()) state().link = startLink(address);
    }
    if (old) old->stop();
}

std::string terminalAddress() {
    std::lock_guard lock(state().mutex);
    return state().address;
}

bool remoteModeOn() {
    return !terminalAddress().empty();
}

int32_t call(const std::string& name, std::vector<CallParameter>& params, bool returnsValues) {
    std::shared_ptr<RemoteLink> link = linkForCall();
    if (!link) return kTimeout;
    const std::string request = buildRequestLine(name, params);
    bool written = false;
    std::optional<std::string> line = link->call(request, &written);
    // The link ended on its own before this request went out (the terminal
    // talked out of turn just then): a new link takes it, once. A request
    // that went out is never sent again.
    if (!line && !written && link->failed()) {
        link = linkForCall();
        if (link) line = link->call(request);
    }
    if (!line || !isReply(*line)) return kTimeout;
    Reply reply = parseReply(*line, params.size());
    if (!reply.wellFormed || !reply.result) return kBadReply;
    // A call that returns values and succeeded must bring them.
    if (*reply.result == 0 && returnsValues && !reply.hasValues) return kBadReply;
    if (reply.hasValues)
        for (size_t i = 0; i < params.size(); ++i) params[i].value = reply.values[i];
    return *reply.result;
}

int32_t call(const std::string& name) {
    std::vector<CallParameter> none;
    return call(name, none, false);
}

void stopLink() {
    if (auto link = currentLink()) link->requestStop();
}

void shutdown() {
    std::shared_ptr<RemoteLink> link;
    {
        std::lock_guard lock(state().mutex);
        link = std::move(state().link);
    }
    if (link) link->stop();
}

std::string linkStatus() {
    auto link = currentLink();
    return link ? link->status() : std::string();
}

}  // namespace ledgix::remote
