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

}  // namespace

void setTerminalAddress(const std::string& address) {
    std::shared_ptr<RemoteLink> old;
    {
        std::lock_guard lock(state().mutex);
        state().address = address;
        old = std::move(state().link);
        if (!address.empty()) {
            RemoteLink::Options options;
            options.host = address;
            options.port = kTerminalPort;
            options.maxReplyLength = kMaxReplyLength;
            state().link = std::make_shared<RemoteLink>(options, askKeepWaiting);
            state().link->start();
        }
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
    std::shared_ptr<RemoteLink> link = currentLink();
    if (!link) return kTimeout;
    std::optional<std::string> line = link->call(buildRequestLine(name, params));
    if (!line || !isReply(*line)) return kTimeout;
    Reply reply = parseReply(*line, params.size());
    if (!reply.result) return kBadReply;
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
