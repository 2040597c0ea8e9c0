/*
 * Turns one request line from a workstation into a call on the loaded ledgix.so and returns the
 * reply text. perform parses the line and serves the parameterless load, unload and port-close
 * requests itself. Every other function is looked up in a table of parameter type letters and
 * handlers, and the types and number formats are checked before any call. Library calls run under
 * mutex_, where loaded_, holders_ and released_ record which clients hold the shared driver and
 * whether releaseAll has shut calls off. execute catches anything thrown and logs every call with
 * its result and duration.
 */
#include "tools/terminal/call_executor.h"

#include <chrono>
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
    DfDokument* receipt;  // dfDrukujParagon's document, read before the lock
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

// Starts from the client's text, which fn may replace through var(). Whatever Text then holds goes
// back as the single output value, and Text's destructor releases it.
Outcome textBack(const host::LedgixApi& api, int32_t (*fn)(DfText*), const std::string& sent) {
    Text value(api, sent);
    int32_t rc = fn(value.var());
    return {rc, std::vector<std::string>{wireText(value.str())}};
}

const std::map<std::string, Function>& functions() {
    // Each entry's letters must match the request's parameter types exactly, both in order and in
    // number. The letters used here are I, R, S and D.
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
              // The workstation has checked the date already; the date is only
              // passed on (a workstation with other regional settings may
              // write it in a form this machine does not read).
              double date = readDateTime(a.text(1)).value_or(platform::now());
              // The receipt document was filled by perform before the lock was taken. A date the
              // terminal cannot read is replaced by the current time.
              return plain(a.api.dfDrukujParagon(a.receipt, date, 0));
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
              // The client's numbers are the starting values. The call may overwrite them, and
              // both are sent back whatever the result.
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
              // dfOpisBledu returns nothing, so this reply always carries result 0 with the
              // description.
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
              // Both texts start as the client's values, and both are returned after the call.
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
    // A call with output values gets a values reply, and the others get a bare result.
    return outcome.values ? valuesReply(outcome.result, *outcome.values)
                          : resultReply(outcome.result);
}

// The sections of a receipt text as it travels (lines separated by 0xFF).
size_t sectionCount(std::string_view wire) {
    size_t count = 0;
    // pos runs up to wire.size() inclusive, so a trailing empty line is visited too. A line counts
    // when its first non-blank character is '[', so "[A]\xFFx=1\xFF  [B]" gives 2.
    for (size_t pos = 0; pos <= wire.size();) {
        size_t end = wire.find('\xFF', pos);
        if (end == std::string_view::npos) end = wire.size();
        std::string_view line = wire.substr(pos, end - pos);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.empty() && line.front() == '[') ++count;
        pos = end + 1;
    }
    return count;
}

// A receipt document made from the request, released with it.
class ReceiptDocument {
  public:
    explicit ReceiptDocument(const host::LedgixApi& api) : api_(api) {}
    ReceiptDocument(const ReceiptDocument&) = delete;
    ReceiptDocument& operator=(const ReceiptDocument&) = delete;
    ~ReceiptDocument() {
        if (doc_ != nullptr) api_.dfZwolnijDokument(doc_);
    }
    // Creates the document even when reading then fails, so the destructor still frees it. A
    // non-zero read result refuses the receipt.
    bool load(std::string_view wire) {
        doc_ = api_.dfUtworzDokument();
        return doc_ != nullptr && api_.dfWczytajDokument(doc_, receiptFromWire(wire).c_str()) == 0;
    }
    DfDokument* get() const { return doc_; }

  private:
    const host::LedgixApi& api_;
    DfDokument* doc_ = nullptr;
};

// Function names as logged: printable and short, whatever a client sent.
std::string loggable(std::string_view name) {
    std::string out;
    // Keeps at most 64 characters and replaces spaces, control bytes and non-ASCII bytes with '?'.
    for (char c : name.substr(0, 64)) out += (c > ' ' && c < 0x7F) ? c : '?';
    return out.empty() ? "(none)" : out;
}

// Load results after which no library is loaded.
bool leftNothingLoaded(int32_t rc) {
    // Any other code, other failures included, leaves loaded_ set, and the client is then counted
    // as a holder.
    return (rc >= 201 && rc <= 205) || rc == 207;
}

}  // namespace

CallExecutor::Answer CallExecutor::Answer::of(int32_t result) {
    return Answer{result, resultReply(result)};
}

CallExecutor::CallExecutor(const host::LedgixApi& api, std::string directory)
    : api_(api), directory_(std::move(directory)) {}

// Runs with mutex_ held. The first client loads the driver from directory_, and later ones only
// reopen the port. A client becomes a holder only while something is loaded.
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

// Runs with mutex_ held. The port is closed and the driver released only when the last holder
// leaves. The answer is 0 even for a client that held nothing.
int32_t CallExecutor::unload(uint64_t client) {
    holders_.erase(client);
    if (loaded_ && holders_.empty()) {
        api_.dfZamknijPort();
        api_.dfZwolnijSterownik();
        loaded_ = false;
    }
    return 0;
}

// Closes the port only when no other client holds the driver, which includes the case where nobody
// does.
int32_t CallExecutor::closePort(uint64_t client) {
    for (uint64_t holder : holders_)
        if (holder != client) return 0;  // others still print through the port
    return api_.dfZamknijPort();
}

// function stays "(malformed)" when the line fails to parse. Any exception becomes
// kMalformedRequest, so one bad request does not stop later ones.
std::string CallExecutor::execute(uint64_t client, std::string_view requestLine) {
    auto began = std::chrono::steady_clock::now();
    std::string function = "(malformed)";
    Answer answer;
    // Whatever one request holds, the terminal answers it and serves on.
    try {
        answer = perform(client, requestLine, function);
    } catch (...) {
        answer = Answer::of(kMalformedRequest);
    }
    if (log_ != nullptr)
        log_->write(ServiceLog::Info, callLine(client, function, answer.result,
                                               std::chrono::steady_clock::now() - began));
    return answer.reply;
}

CallExecutor::Answer CallExecutor::perform(uint64_t client, std::string_view requestLine,
                                           std::string& function) {
    std::string error;
    auto request = parseRequest(requestLine, error);
    if (!request) return Answer::of(kMalformedRequest);
    function = loggable(request->function);
    // Serves only these three names without parameters, under the lock. With parameters they go to
    // the table, which does not contain them, so they come back as unknown functions.
    if (request->params.empty()) {
        std::lock_guard lock(mutex_);
        // Checks released_ under the lock, so after releaseAll no request reaches the library.
        if (released_) return Answer::of(kPortClosed);
        if (request->function == "dfZaladujSterownik") return Answer::of(load(client));
        if (request->function == "dfZwolnijSterownik") return Answer::of(unload(client));
        if (request->function == "dfZamknijPort") return Answer::of(closePort(client));
    }
    auto found = functions().find(request->function);
    if (found == functions().end()) return Answer::of(kUnknownFunction);
    const Function& called = found->second;
    if (request->params.size() != called.types.size()) return Answer::of(kMalformedRequest);
    for (size_t i = 0; i < called.types.size(); ++i)
        if (request->params[i].type != called.types[i]) return Answer::of(kMalformedRequest);
    if (!valuesReadable(request->params)) return Answer::of(kMalformedRequest);
    // The receipt is read into its document before the lock, so a large one
    // does not hold up the other workstations; one larger than any real
    // receipt is refused.
    ReceiptDocument receipt(api_);
    if (request->function == "dfDrukujParagon") {
        std::string_view wire = request->params[0].value;
        // Checks the size and section limits before building the document, then reads the receipt
        // text outside the lock.
        if (wire.size() > kMaxReceiptBytes || sectionCount(wire) > kMaxReceiptSections ||
            !receipt.load(wire))
            return Answer::of(kMalformedRequest);
    }
    std::lock_guard lock(mutex_);
    // Checked again because releaseAll may have run while the receipt was being read.
    if (released_) return Answer::of(kPortClosed);
    // For every function other than dfDrukujParagon, receipt.get() is null, since only that
    // request loads the document.
    Outcome outcome = called.handler(Args{api_, request->params, receipt.get()});
    return Answer{outcome.result, replyOf(outcome)};
}

bool CallExecutor::releaseAll(std::chrono::milliseconds wait) {
    // Waits at most wait for a running call to finish. false means the lock was not obtained and
    // nothing was released.
    std::unique_lock lock(mutex_, std::defer_lock);
    if (!lock.try_lock_for(wait)) return false;
    // From here on every request answers kPortClosed. All holders are dropped at once, before the
    // shared driver is released.
    released_ = true;
    holders_.clear();
    if (loaded_) {
        api_.dfZamknijPort();
        api_.dfZwolnijSterownik();
        loaded_ = false;
    }
    return true;
}

void CallExecutor::clientGone(uint64_t client) {
    std::lock_guard lock(mutex_);
    // Releases the driver only if this client held it, using the same last-holder rule as unload.
    if (holders_.count(client)) unload(client);
}

}  // namespace terminal
