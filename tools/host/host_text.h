// A counted text that a host program owns: made and released through the
// loaded ledgix.so, so the library's allocator serves both ends.
#pragma once

#include <cstdint>
#include <string>

#include "tools/host/ledgix_api.h"

namespace host {

class Text {
  public:
    explicit Text(const LedgixApi& api, const std::string& bytes = "")
        : api_(api), text_(api.dfUtworzTekst(bytes.data(), static_cast<int32_t>(bytes.size()))) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { api_.dfZwolnijTekst(text_); }
    DfText get() const { return text_; }
    // For calls that replace the text held by a variable.
    DfText* var() { return &text_; }
    // The whole text by its length (it may hold zero bytes).
    std::string str() const {
        if (text_ == nullptr) return {};
        const auto length = *reinterpret_cast<const int32_t*>(text_ - sizeof(int32_t));
        return std::string(text_, static_cast<size_t>(length));
    }

  private:
    const LedgixApi& api_;
    DfText text_;
};

}  // namespace host
