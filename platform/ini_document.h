// The in-memory ini document behind the receipt document (DfDokument,
// contract/df_types.h): hosts fill it, drivers read it through its table of
// operations.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "contract/df_types.h"
#include "platform/counted_text.h"

namespace platform {

// Concrete document. Sections and lines keep the order they were added in.
class IniDocument : public DfDokument {
  public:
    struct Section {
        std::string name;
        std::vector<std::string> lines;  // "key=value" lines as they stand
    };

    IniDocument();

    // Adds the sections and lines of a Windows-1250 ini text (CR LF or LF).
    void load(std::string_view iniText);
    void set(const std::string& section, const std::string& key, const std::string& value);

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    int32_t readInteger(const std::string& section, const std::string& key,
                        int32_t defaultValue) const;
    double readFloat(const std::string& section, const std::string& key, double defaultValue) const;

    const std::vector<Section>& sections() const { return sections_; }
    // The document as ini text, lines ended by CR LF.
    std::string toText() const;

  private:
    Section* find(std::string_view name);
    const Section* find(std::string_view name) const;
    Section& add(std::string name);

    std::vector<Section> sections_;
    // Folded section name -> position in sections_: a document of many
    // sections is read and filled without a search through all of them.
    std::unordered_map<std::string, size_t> index_;
};

// Typed reads on any document through its table of operations.
std::string docReadString(const DfDokument* doc, const char* section, const char* key,
                          const char* defaultValue);
int32_t docReadInteger(const DfDokument* doc, const char* section, const char* key,
                       int32_t defaultValue);
double docReadFloat(const DfDokument* doc, const char* section, const char* key,
                    double defaultValue);

}  // namespace platform
