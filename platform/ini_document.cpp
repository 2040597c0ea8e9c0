#include "platform/ini_document.h"

#include <cmath>
#include <stdexcept>

#include "platform/ini_integer.h"
#include "platform/regional_settings.h"
#include "platform/text_case.h"
#include "platform/text_trim.h"

namespace platform {
namespace {

// Blanks at the start, blanks and CR at the end.
std::string trim(std::string_view s) {
    return std::string(trimmed(trimmedRight(s, " \t\r")));
}

// Independent of the process's locale, with the Windows-1250 letters.
bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoreCase(trim(a), trim(b));
}

// The key of a "key=value" line; empty for comments and other lines.
std::string keyOf(std::string_view line) {
    std::string t = trim(line);
    if (t.empty() || t.front() == ';') return {};
    size_t eq = t.find('=');
    return eq == std::string::npos ? std::string() : trim(std::string_view(t).substr(0, eq));
}

// The name as the index holds it: trimmed, letters folded to lower case.
std::string folded(std::string_view name) {
    std::string key = trim(name);
    for (char& c : key) c = lowerCp1250(c);
    return key;
}

const IniDocument& self(const DfDokument* doc) {
    return *static_cast<const IniDocument*>(doc);
}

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

// The "key=value" line of the section whose key matches, or nullptr.
const std::string* findLine(const IniDocument::Section* s, const std::string& key) {
    if (s == nullptr) return nullptr;
    for (const auto& line : s->lines) {
        std::string name = keyOf(line);
        if (!name.empty() && sameName(name, key)) return &line;
    }
    return nullptr;
}

}  // namespace

IniDocument::IniDocument() {
    ops = &kOps;
}

IniDocument::Section* IniDocument::find(std::string_view name) {
    auto it = index_.find(folded(name));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::find(std::string_view name) const {
    auto it = index_.find(folded(name));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

// The nameless section goes first, so that the text form keeps its lines
// before every header; the others keep the order they came in.
IniDocument::Section& IniDocument::add(std::string name) {
    if (name.empty()) {
        for (auto& entry : index_) ++entry.second;
        sections_.insert(sections_.begin(), Section{std::move(name), {}});
        index_.emplace(std::string(), 0);
        return sections_.front();
    }
    index_.emplace(folded(name), sections_.size());
    sections_.push_back(Section{std::move(name), {}});
    return sections_.back();
}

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
            // A repeated section adds its lines to the first one of that name.
            current = find(name);
            if (current == nullptr) current = &add(name);
            continue;
        }
        if (current == nullptr) {
            // Lines before any header belong to the nameless section.
            current = find("");
            if (current == nullptr) current = &add("");
        }
        current->lines.emplace_back(raw);
    }
}

void IniDocument::set(const std::string& section, const std::string& key,
                      const std::string& value) {
    // Every entry must stay one line of the text form that travels to a
    // remote terminal; a line break would smuggle in keys or sections. A
    // value keeps its text with each line break turned into a space (as the
    // printed texts turn control bytes), so no item the host set is lost.
    if (section.find_first_of("\r\n") != std::string::npos ||
        key.find_first_of("=\r\n") != std::string::npos || trim(key).empty() ||
        trim(key).front() == ';' || trim(key).front() == '[')
        throw std::invalid_argument("ini document: name cannot be stored");
    std::string entry = trim(key) + "=" + value;
    for (char& c : entry)
        if (c == '\r' || c == '\n') c = ' ';
    Section* s = find(section);
    if (s == nullptr) {
        add(trim(section)).lines.push_back(entry);
        return;
    }
    for (auto& line : s->lines) {
        std::string name = keyOf(line);
        if (!name.empty() && sameName(name, key)) {
            line = entry;
            return;
        }
    }
    s->lines.push_back(entry);
}

std::string IniDocument::readString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
    const std::string* line = findLine(find(section), key);
    if (line == nullptr) return defaultValue;
    return trim(std::string_view(*line).substr(line->find('=') + 1));
}

int32_t IniDocument::readInteger(const std::string& section, const std::string& key,
                                 int32_t defaultValue) const {
    int32_t value = 0;
    return parseIniInteger(readString(section, key, ""), value) ? value : defaultValue;
}

double IniDocument::readFloat(const std::string& section, const std::string& key,
                              double defaultValue) const {
    std::string text = readString(section, key, "");
    double value = 0;
    // "nan" and "inf" are no amounts: read as a value that is not a number.
    if (text.empty() || !parseSystemNumber(text, value) || !std::isfinite(value))
        return defaultValue;
    return value;
}

std::string IniDocument::toText() const {
    std::string out;
    for (const auto& s : sections_) {
        if (!s.name.empty()) out += "[" + s.name + "]\r\n";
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
