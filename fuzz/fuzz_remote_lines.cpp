// The remote protocol's lines: a reply as the manager reads it, a request as
// the terminal reads it, and the receipt's trip: a document the manager sends
// arrives at the terminal exactly as it was, line for line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "manager/remote_protocol.h"
#include "platform/ini_document.h"
#include "tools/terminal/request.h"
#include "tools/terminal/wire_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t parameters = data[0] % 8;

    ledgix::remote::Reply reply = ledgix::remote::parseReply(text, parameters);
    if (reply.hasValues && reply.values.size() != parameters) std::abort();
    ledgix::remote::decodeLineBreaks(text);
    ledgix::remote::encodeLineBreaks(text);
    ledgix::remote::parseInteger(text);

    std::string error;
    if (auto request = terminal::parseRequest(text, error)) {
        // What the terminal read, written again by the manager, reads the same.
        std::vector<ledgix::remote::CallParameter> params;
        for (const auto& p : request->params) params.push_back({p.name, p.type, p.value});
        std::string line = ledgix::remote::buildRequestLine(request->function, params);
        auto reread = terminal::parseRequest(line, error);
        if (!reread || reread->function != request->function ||
            reread->params.size() != request->params.size())
            std::abort();
    }
    terminal::readInteger(text);
    terminal::readReal(text);
    try {
        terminal::readDateTime(text);
    } catch (const terminal::MalformedValue&) {
    }

    platform::IniDocument sent;
    sent.load(text);
    if (ledgix::remote::receiptTravelsIntact(sent)) {
        platform::IniDocument arrived;
        arrived.load(terminal::receiptFromWire(ledgix::remote::receiptText(sent)));
        // Nameless lines travel under "[]" and come back nameless; blank lines
        // carry nothing.
        if (arrived.toText() != sent.toText()) std::abort();
    }
    return 0;
}
