// The terminal's request parser and executor: whatever a client sends, the
// terminal answers with one reply line and goes on. The manager behind it is
// a stand-in whose calls succeed; the receipt document is the real one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/counted_text.h"
#include "platform/ini_document.h"
#include "tools/terminal/call_executor.h"

namespace {

// Every export answers 0 and leaves its outputs alone.
template <typename R, typename... A>
void succeed(R (*&function)(A...)) {
    function = [](A...) -> R { return R(); };
}

host::LedgixApi standIn() {
    host::LedgixApi api;
#define LEDGIX_FUZZ_STAND_IN(ret, name, params) succeed(api.name);
    LEDGIX_EXPORTS(LEDGIX_FUZZ_STAND_IN)
#undef LEDGIX_FUZZ_STAND_IN
    api.dfUtworzTekst = [](const char* bytes, int32_t length) {
        return length > 0 ? platform::text::create(std::string_view(bytes, size_t(length)))
                          : nullptr;
    };
    api.dfZwolnijTekst = [](DfText text) { platform::text::release(text); };
    api.dfUtworzDokument = []() -> DfDokument* { return new platform::IniDocument(); };
    api.dfWczytajDokument = [](DfDokument* doc, const char* text) {
        static_cast<platform::IniDocument*>(doc)->load(text);
        return int32_t{0};
    };
    api.dfZwolnijDokument = [](DfDokument* doc) {
        delete static_cast<platform::IniDocument*>(doc);
    };
    api.dfDrukujParagon = [](DfDokument* doc, double, int32_t) {
        // Read the document as a driver would.
        auto& receipt = *static_cast<platform::IniDocument*>(doc);
        receipt.readString("NAGLOWEK", "SUMA", "");
        receipt.readFloat("1", "CENA", 0);
        return int32_t{0};
    };
    return api;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const host::LedgixApi api = standIn();
    static terminal::CallExecutor executor(api, "/nonexistent/drukfisk/");
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Several request lines, as one connection sends them.
    size_t start = 0;
    for (int line = 0; line < 16 && start <= input.size(); ++line) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string reply = executor.execute(1, std::string_view(input).substr(start, end - start));
        if (reply.find("\tRS\t") == std::string::npos || reply.find('\n') != std::string::npos)
            std::abort();
        start = end + 1;
    }
    executor.clientGone(1);
    return 0;
}
