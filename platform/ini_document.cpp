#include "platform/ini_document.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

#include "platform/regional_settings.h"

namespace platform {
namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

const IniDocument& self(const DfDokument* doc) { return *static_cast<const IniDocument*>(doc); }

DfText opsReadString(const DfDokument* doc, const char* section, const char* key,
                     const char* defaultValue) {
    try {
        return text::create(self(doc).readString(section ? section : "", key ? key : "",
                                                 defaultValue ? defaultValue : ""));
    } catch (...) {
        return nullptr;
    }
}

int32_t opsReadInteger(const DfDokument* doc, const char* section, const char* key,
                       int32_t defaultValue) {
    try {
        return self(doc).readInteger(section ? section : "", key ? key : "", defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

double opsReadFloat(const DfDokument* doc, const char* section, const char* key,
                    double defaultValue) {
    try {
        return self(doc).readFloat(section ? section : "", key ? key : "", defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

const DfDokumentOps kOps = {opsReadString, opsReadInteger, opsReadFloat};

// The value of a "key=value" line whose key matches, or nullptr.
const std::string* findLine(const std::vector<IniDocument::Section>& sections,
                            const std::string& section, const std::string& key) {
    for (const auto& s : sections) {
        if (!sameName(s.name, section)) continue;
        for (const auto& line : s.lines) {
            size_t eq = line.find('=');
            if (eq != std::string::npos && sameName(trim(line.substr(0, eq)), trim(key)))
                return &line;
        }
    }
    return nullptr;
}

}  // namespace

IniDocument::IniDocument() { ops = &kOps; }

void IniDocument::load(std::string_view iniText) {
    Section* current = nullptr;
    size_t pos = 0;
    while (pos <= iniText.size()) {
        size_t end = iniText.find('\n', pos);
        if (end == std::string_view::npos) end = iniText.size();
        std::string_view raw = iniText.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        pos = end + 1;
        std::string line = trim(raw);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = trim(std::string_view(line).substr(1, line.size() - 2));
            current = nullptr;
            for (auto& s : sections_)
                if (sameName(s.name, name)) current = &s;
            if (current == nullptr) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        if (current == nullptr) {
            sections_.push_back(Section{"", {}});
            current = &sections_.back();
        }
        current->lines.emplace_back(raw);
    }
}

void IniDocument::set(const std::string& section, const std::string& key,
                      const std::string& value) {
    for (auto& s : sections_) {
        if (!sameName(s.name, section)) continue;
        for (auto& line : s.lines) {
            size_t eq = line.find('=');
            if (eq != std::string::npos && sameName(trim(line.substr(0, eq)), key)) {
                line = key + "=" + value;
                return;
            }
        }
        s.lines.push_back(key + "=" + value);
        return;
    }
    sections_.push_back(Section{section, {key + "=" + value}});
}

std::string IniDocument::readString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
    const std::string* line = findLine(sections_, section, key);
    if (line == nullptr) return defaultValue;
    return trim(std::string_view(*line).substr(line->find('=') + 1));
}

int32_t IniDocument::readInteger(const std::string& section, const std::string& key,
                                 int32_t defaultValue) const {
    std::string text = readString(section, key, "");
    if (text.empty()) return defaultValue;
    const char* begin = text.c_str();
    char* end = nullptr;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    errno = 0;
    long long v = std::strtoll(begin, &end, base);
    if (end == begin || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return defaultValue;
    return static_cast<int32_t>(v);
}

double IniDocument::readFloat(const std::string& section, const std::string& key,
                              double defaultValue) const {
    std::string text = readString(section, key, "");
    double value = 0;
    if (text.empty() || !parseSystemNumber(text, value)) return defaultValue;
    return value;
}

std::string IniDocument::toText() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const auto& line : s.lines) out += line + "\r\n";
    }
    return out;
}

std::string docReadString(const DfDokument* doc, const char* section, const char* key,
                          const char* defaultValue) {
    DfText t = doc->ops->readString(doc, section, key, defaultValue);
    std::string value(text::view(t));
    text::release(t);
    return value;
}

int32_t docReadInteger(const DfDokument* doc, const char* section, const char* key,
                       int32_t defaultValue) {
    return doc->ops->readInteger(doc, section, key, defaultValue);
}

double docReadFloat(const DfDokument* doc, const char* section, const char* key,
                    double defaultValue) {
    return doc->ops->readFloat(doc, section, key, defaultValue);
}

}  // namespace platform
