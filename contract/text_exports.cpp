// dfUtworzTekst / dfZwolnijTekst, exported by every suite library.
#include "contract/export.h"
#include "platform/counted_text.h"

DF_EXPORT DfText dfUtworzTekst(const char* bytes, int32_t length) {
    if (bytes == nullptr || length <= 0) return nullptr;
    try {
        return platform::text::create(std::string_view(bytes, static_cast<size_t>(length)));
    } catch (...) {
        return nullptr;
    }
}

DF_EXPORT void dfZwolnijTekst(DfText text) { platform::text::release(text); }
