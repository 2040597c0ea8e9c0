// The receipt document as hosts create and fill it.
#include <new>

#include "contract/export.h"
#include "contract/result_codes.h"
#include "platform/ini_document.h"

DF_EXPORT DfDokument* dfUtworzDokument(void) {
    return new (std::nothrow) platform::IniDocument();
}

DF_EXPORT int32_t dfWczytajDokument(DfDokument* doc, const char* iniText) {
    if (doc == nullptr) return result::kDocumentNotRead;
    try {
        static_cast<platform::IniDocument*>(doc)->load(iniText ? iniText : "");
        return result::kOk;
    } catch (...) {
        return result::kDocumentNotRead;
    }
}

DF_EXPORT void dfUstawWDokumencie(DfDokument* doc, const char* section, const char* key,
                                  const char* value) {
    if (doc == nullptr || section == nullptr || key == nullptr) return;
    try {
        static_cast<platform::IniDocument*>(doc)->set(section, key, value ? value : "");
    } catch (...) {
    }
}

DF_EXPORT void dfZwolnijDokument(DfDokument* doc) {
    delete static_cast<platform::IniDocument*>(doc);
}
