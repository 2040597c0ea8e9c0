#include "manager/remote_mode.h"

#include <memory>
#include <mutex>

#include "manager/error_tables.h"
#include "manager/remote_link.h"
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

}  // namespace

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

int32_t call(const std::string& name, std::vector<CallParameter>& params) {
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
    if (*reply.result == 0 && returnsValues(name) && !reply.hasValues) return kBadReply;
    if (reply.hasValues)
        for (size_t i = 0; i < params.size(); ++i) params[i].value = reply.values[i];
    return *reply.result;
}

int32_t call(const std::string& name) {
    std::vector<CallParameter> none;
    return call(name, none);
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
