/*
 * Reads and writes an ini file on disk, loading the file again for every call instead of keeping
 * it in memory. Each read splits the whole file into classified Line records with parse and scans
 * them with forEachInSection, where every header of a matching name starts that section again, so
 * repeated sections read as one. Every write goes through update, which takes a lock on the file's
 * directory, reads the file again, lets a callback edit the raw line texts, and replaces the file
 * only when the callback reports a change. Section and key names compare case-insensitively after
 * trimming.
 */
#include "platform/ini_file.h"

#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/cp1250_literal.h"
#include "platform/ini_integer.h"
#include "platform/text_case.h"
#include "platform/text_trim.h"

using namespace platform::literals;

namespace platform {
namespace {

// What the profile functions return at most for one value.
constexpr size_t kMaxValueLength = 2047;

// Trims both sides before comparing, so a caller's " main " matches the header "[Main]".
bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoreCase(trimmed(a), trimmed(b));
}

// One line of the file. Lines that are neither a section header nor a
// key=value line (comments, blank lines) are kept as they stand.
struct Line {
    // Other also covers a '[' line with no closing ']' and a '=' line whose key trims to nothing.
    enum class Kind { Other, Section, Key };
    std::string text;
    Kind kind = Kind::Other;
    std::string name;  // section or key name, trimmed
};

Line classify(std::string text) {
    Line line{std::move(text), Line::Kind::Other, {}};
    std::string_view t = trimmed(line.text);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        // The name runs to the last ']', so text after it is ignored; e.g. "[ Print ] ; x" gives
        // the name "Print".
        size_t close = t.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Kind::Section;
            line.name = std::string(trimmed(t.substr(1, close - 1)));
        }
        return line;
    }
    // The key ends at the first '=', so a value may itself hold '='; e.g. "a=b=c" is key "a" with
    // value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    std::string_view key = trimmed(t.substr(0, eq));
    if (key.empty()) return line;
    line.kind = Line::Kind::Key;
    line.name = std::string(key);
    return line;
}

// CR LF, LF alone and a last line without a break all read the same.
std::vector<Line> parse(std::string_view content) {
    std::vector<Line> lines;
    size_t pos = 0;
    // The loop runs while pos < size, so empty content gives no lines and a final LF adds no empty
    // last line.
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos) end = content.size();
        std::string_view raw = content.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines.push_back(classify(std::string(raw)));
        pos = next;
    }
    return lines;
}

std::string_view valueOf(const Line& line) {
    // This is only called for Key lines, which always hold a '=', so find never returns npos here.
    std::string_view value = trimmed(std::string_view(line.text).substr(line.text.find('=') + 1));
    // A value written in matching quotes reads without them, as on Windows.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // The cut comes after the quotes are removed; e.g. a 3000-character value reads as its first
    // 2047 characters.
    return value.substr(0, kMaxValueLength);
}

// Calls visit(index) for every line inside a section of the given name, in
// file order; visit returns false to stop.
void forEachInSection(const std::vector<Line>& lines, std::string_view section,
                      const std::function<bool(size_t)>& visit) {
    // Lines before the first header belong to no section.
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Section) {
            // Each header sets inside again, so a header of another name ends the match and a
            // later header of the same name resumes it.
            inside = sameName(lines[i].name, section);
            continue;
        }
        if (inside && !visit(i)) return;
    }
}

std::optional<size_t> findKey(const std::vector<Line>& lines, std::string_view section,
                              std::string_view key) {
    std::optional<size_t> found;
    forEachInSection(lines, section, [&](size_t i) {
        // The search stops at the first match, so when a key is repeated the earlier line wins,
        // even across repeated sections.
        if (lines[i].kind == Line::Kind::Key && sameName(lines[i].name, key)) found = i;
        return !found;
    });
    return found;
}

// A missing file or any failure gives no lines, which every read turns into its default or false.
std::vector<Line> load(const std::filesystem::path& path) {
    try {
        auto content = readWholeFile(resolveFileLink(path));
        return content ? parse(*content) : std::vector<Line>{};
    } catch (...) {
        return {};
    }
}

std::string systemText(const std::system_error& e) {
    // System messages arrive as UTF-8 and are converted so that the error text has the same
    // encoding as the rest.
    return toCp1250(e.code().message(), "UTF-8");
}

std::string displayPath(const std::filesystem::path& path) {
    return toCp1250(path.string(), "UTF-8");
}

[[noreturn]] void badName(const std::filesystem::path& path, std::string_view name,
                          const char* what) {
    throw IniError("Nieprawidłowa nazwa "_cp1250 + std::string(what) + " \"" + std::string(name) +
                   "\" w pliku " + displayPath(path));
}

// Names that the file could not give back as written.
void checkNames(const std::filesystem::path& path, std::string_view section, std::string_view key) {
    if (trimmed(section).empty() || section.find_first_of("\r\n") != std::string_view::npos)
        badName(path, section, "sekcji");
    std::string_view k = trimmed(key);
    // A key starting with ';' would read back as a comment, one starting with '[' as a header, and
    // an '=' would split it, so each is refused.
    if (k.empty() || k.front() == ';' || k.front() == '[' ||
        key.find_first_of("=\r\n") != std::string_view::npos)
        badName(path, key, "klucza");
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, std::filesystem::perms newFilePermissions)
    : path_(std::move(path)), newFilePermissions_(newFilePermissions) {}

bool IniFile::exists() const {
    std::error_code ec;
    // The error_code form makes a missing or unreachable path answer false instead of throwing.
    return std::filesystem::is_regular_file(path_, ec);
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    try {
        // The file is loaded again on every call, so the read sees changes made since the previous
        // call.
        auto lines = load(path_);
        auto found = findKey(lines, section, key);
        return found ? std::string(valueOf(lines[*found])) : defaultValue;
    } catch (...) {
        return defaultValue;
    }
}

int32_t IniFile::readInteger(const std::string& section, const std::string& key,
                             int32_t defaultValue) const {
    int32_t value = 0;
    // An absent key reads as an empty string, which parseIniInteger refuses, so defaultValue comes
    // back.
    return parseIniInteger(readString(section, key, ""), value) ? value : defaultValue;
}

bool IniFile::sectionExists(const std::string& section) const {
    try {
        auto lines = load(path_);
        bool hasKey = false;
        forEachInSection(lines, section, [&](size_t i) {
            // The scan stops at the first key line, so a section holding only comments or blank
            // lines reports false.
            hasKey = lines[i].kind == Line::Kind::Key;
            return !hasKey;
        });
        return hasKey;
    } catch (...) {
        return false;
    }
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const {
    try {
        return findKey(load(path_), section, key).has_value();
    } catch (...) {
        return false;
    }
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    try {
        for (const auto& line : load(path_)) {
            if (line.kind != Line::Kind::Section) continue;
            bool seen = false;
            // The list keeps the first spelling of each name, so a repeated section is listed once
            // whatever its case.
            for (const auto& name : names) seen = seen || sameName(name, line.name);
            if (!seen) names.push_back(line.name);
        }
    } catch (...) {
    }
    return names;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
    std::vector<std::string> names;
    try {
        auto lines = load(path_);
        // Keys from every repeat of the section are merged, each name listed once in its first
        // spelling.
        forEachInSection(lines, section, [&](size_t i) {
            if (lines[i].kind != Line::Kind::Key) return true;
            bool seen = false;
            for (const auto& name : names) seen = seen || sameName(name, lines[i].name);
            if (!seen) names.push_back(lines[i].name);
            return true;
        });
    } catch (...) {
    }
    return names;
}

void IniFile::update(const std::function<bool(std::vector<std::string>&)>& change) {
    // The lock, the read and the replacement all use this resolved path, not path_ itself.
    std::filesystem::path target = resolveFileLink(path_);
    try {
        std::filesystem::path dir = target.parent_path();
        // A bare file name has an empty parent, so the lock is taken on the current directory
        // instead.
        DirectoryLock lock(dir.empty() ? std::filesystem::path(".") : dir);
        // The read happens under the lock, so the change applies to the latest content.
        auto content = readWholeFile(target);
        std::vector<std::string> lines;
        for (auto& line : parse(content.value_or(""))) lines.push_back(std::move(line.text));
        // When the callback returns false the file is left as it stands, so erasing something
        // absent does not rewrite it.
        if (!change(lines)) return;
        std::string text;
        // Every line gets CR LF, the last one too, whatever line endings the file had before.
        for (const auto& line : lines) text += line + "\r\n";
        replaceFile(target, text, newFilePermissions_);
    } catch (const std::system_error& e) {
        throw IniError("Nie można zapisać pliku "_cp1250 + displayPath(path_) + ": " +
                       systemText(e));
    }
}

void IniFile::replaceLines(const std::vector<std::string>& lines) {
    update([&](std::vector<std::string>& texts) {
        // This returns true even when the lines equal the current ones, so the file is always
        // rewritten.
        texts = lines;
        return true;
    });
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // Names and value are checked before update, so a refused write never takes the lock or
    // touches the file.
    checkNames(path_, section, key);
    if (value.find_first_of("\r\n") != std::string::npos)
        throw IniError("Wartość klucza \""_cp1250 + key + "\" w pliku " + displayPath(path_) +
                       " zawiera znak końca wiersza"_cp1250);
    update([&](std::vector<std::string>& texts) {
        std::vector<Line> lines;
        for (const auto& t : texts) lines.push_back(classify(t));
        // Only the first matching line is rewritten; a later duplicate of the key keeps its old
        // value.
        if (auto found = findKey(lines, section, key)) {
            // In place: the file's spelling of the key, the new value.
            texts[*found] = lines[*found].name + "=" + value;
            return true;
        }
        // A new key is written with its trimmed name; e.g. key " Port " becomes "Port=...".
        std::string entry = std::string(trimmed(key)) + "=" + value;
        // After the last key of the first section of that name, or right
        // after its header when it has none; a new section at the end.
        std::optional<size_t> header, lastKey;
        for (size_t i = 0; i < lines.size() && !header; ++i)
            if (lines[i].kind == Line::Kind::Section && sameName(lines[i].name, section))
                header = i;
        if (header) {
            // The scan stops at the next header, so comments after the last key stay below the new
            // line; e.g. in "[A]", "x=1", "; note", the entry goes between x=1 and "; note".
            for (size_t i = *header + 1; i < lines.size() && lines[i].kind != Line::Kind::Section;
                 ++i)
                if (lines[i].kind == Line::Kind::Key) lastKey = i;
            size_t at = lastKey ? *lastKey + 1 : *header + 1;
            texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(at), entry);
        } else {
            texts.push_back("[" + std::string(trimmed(section)) + "]");
            texts.push_back(entry);
        }
        return true;
    });
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int32_t value) {
    // std::to_string writes plain decimal, which readInteger parses back.
    writeString(section, key, std::to_string(value));
}

void IniFile::eraseKey(const std::string& section, const std::string& key) {
    update([&](std::vector<std::string>& texts) {
        std::vector<Line> lines;
        for (const auto& t : texts) lines.push_back(classify(t));
        // Every line of that key in every section of that name, so that no
        // second copy shows through afterwards.
        std::vector<size_t> doomed;
        forEachInSection(lines, section, [&](size_t i) {
            if (lines[i].kind == Line::Kind::Key && sameName(lines[i].name, key))
                doomed.push_back(i);
            return true;
        });
        // Erasing from the back keeps the remaining smaller indices in doomed valid.
        for (auto i = doomed.rbegin(); i != doomed.rend(); ++i)
            texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(*i));
        return !doomed.empty();
    });
}

void IniFile::eraseSection(const std::string& section) {
    update([&](std::vector<std::string>& texts) {
        std::vector<std::string> kept;
        bool inside = false, changed = false;
        for (const auto& t : texts) {
            Line line = classify(t);
            // The header sets inside before the check, so the header is dropped with its lines and
            // every repeat of the section goes too; lines before the first header always stay.
            if (line.kind == Line::Kind::Section) inside = sameName(line.name, section);
            if (inside)
                changed = true;
            else
                kept.push_back(t);
        }
        texts = std::move(kept);
        return changed;
    });
}

}  // namespace platform
