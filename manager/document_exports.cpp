// The receipt document as hosts create and fill it.
#include <new>

#include "contract/export.h"
#include "contract/result_codes.h"
#include "platform/ini_document.h"
#include "platform/trace.h"

DF_EXPORT DfDokument* dfUtworzDokument(void) {
    // Traced before the document exists, so the trace shows no handle.
    if (platform::trace::enabled()) platform::trace::returned(__func__, std::nullopt);
    // With nothrow new, a failed allocation gives the host a null handle instead of an exception
    // crossing the export.
    return new (std::nothrow) platform::IniDocument();
}

DF_EXPORT int32_t dfWczytajDokument(DfDokument* doc, const char* iniText) {
    int32_t rc = result::kDocumentNotRead;
    if (doc != nullptr) {
        try {
            // A null text loads as an empty document; any load exception leaves the not-read code
            // in rc.
            static_cast<platform::IniDocument*>(doc)->load(iniText ? iniText : "");
            rc = result::kOk;
        } catch (...) {
        }
    }
    if (platform::trace::enabled()) platform::trace::returned(__func__, rc, doc, iniText);
    return rc;
}

DF_EXPORT void dfUstawWDokumencie(DfDokument* doc, const char* section, const char* key,
                                  const char* value) {
    if (platform::trace::enabled())
        platform::trace::returned(__func__, std::nullopt, doc, section, key, value);
    // A null section or key makes the call do nothing; a null value is stored as an empty string.
    if (doc == nullptr || section == nullptr || key == nullptr) return;
    try {
        static_cast<platform::IniDocument*>(doc)->set(section, key, value ? value : "");
    } catch (...) {
    }
}

DF_EXPORT void dfZwolnijDokument(DfDokument* doc) {
    if (platform::trace::enabled()) platform::trace::returned(__func__, std::nullopt, doc);
    // Deleting null does nothing; a non-null handle must come from dfUtworzDokument, because it is
    // cast back to IniDocument.
    delete static_cast<platform::IniDocument*>(doc);
}
