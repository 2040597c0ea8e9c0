// dfUtworzTekst / dfZwolnijTekst, exported by every suite library.
#include "contract/export.h"
#include "platform/counted_text.h"
#include "platform/trace.h"

// Traces the call before any check, so calls with null bytes or a bad length are traced as well.
DF_EXPORT DfText dfUtworzTekst(const char* bytes, int32_t length) {
    if (platform::trace::enabled())
        platform::trace::returned(__func__, std::nullopt, bytes, length);
    // Null bytes or a length of zero or less give no text, so the cast below never sees a negative
    // length.
    if (bytes == nullptr || length <= 0) return nullptr;
    try {
        // A failure while creating the text, such as a failed allocation, also answers nullptr, so
        // no exception leaves the exported function.
        return platform::text::create(std::string_view(bytes, static_cast<size_t>(length)));
    } catch (...) {
        return nullptr;
    }
}

DF_EXPORT void dfZwolnijTekst(DfText text) {
    if (platform::trace::enabled()) platform::trace::returned(__func__, std::nullopt, text);
    platform::text::release(text);
}
