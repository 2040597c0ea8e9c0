/*
 * Turns a numbered configuration template into the text of a whole configuration file. The
 * template is split into lines, and five keys are set, deleted or appended from the dialog values.
 * The lines are then joined with CR LF, and writeTemplate saves that text over the file.
 */
#include "manager/template_writer.h"

#include <stdexcept>

#include "contract/printer_section.h"
#include "manager/config_templates.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/text_case.h"

namespace ledgix {
namespace {

std::string withoutCom(std::string text) {
    // The search restarts at the front after each removal, so "COM2" gives "2" and "CCOMOM1" gives
    // "1"; matching is case-sensitive, so "com2" stays as it is.
    for (size_t at; (at = text.find("COM")) != std::string::npos;) text.erase(at, 3);
    return text;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // A CR followed by LF ends one line, so "a\r\n\r\nb" gives "a", "", "b"; a break at the
        // very end leaves start at the text's size and adds no line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

void setListValue(std::vector<std::string>& lines, std::string_view key, std::string_view value) {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        size_t eq = it->find('=');
        // The whole text before the first '=' is compared without trimming, so the line "Key =1"
        // does not match the key "Key".
        if (eq == std::string::npos ||
            !platform::equalsIgnoreCase(std::string_view(*it).substr(0, eq), key))
            continue;
        if (value.empty())
            lines.erase(it);
        else
            *it = std::string(key) + "=" + std::string(value);
        // Returning straight after the erase keeps the invalidated iterator from being used again.
        return;
    }
    if (!value.empty()) lines.push_back(std::string(key) + "=" + std::string(value));
}

std::string templateWithValues(int index, const TemplateValues& values) {
    std::string_view name = templateName(index);
    if (name.empty()) throw std::runtime_error("no template of index " + std::to_string(index));
    std::vector<std::string> lines = splitLines(loadTemplate(name));
    setListValue(lines, printer_section::kPortNumber, withoutCom(values.portName));
    setListValue(lines, printer_section::kBaudRate, values.baudRate);
    setListValue(lines, printer_section::kSendTimeout, values.sendTimeout);
    setListValue(lines, printer_section::kReceiveTimeout, values.receiveTimeout);
    setListValue(lines, printer_section::kErrorMode, values.errorMode);
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

void writeTemplate(int index, const TemplateValues& values,
                   const std::filesystem::path& configFile) {
    // The text is built before the read-only check, so a bad index or a read-only file both throw
    // before the file is touched.
    std::vector<std::string> lines = splitLines(templateWithValues(index, values));
    if (platform::isReadOnlyFile(configFile))
        throw std::runtime_error(configFile.string() + ": the file is read-only");
    // Under the directory lock; the file keeps its permissions.
    platform::IniFile(configFile).replaceLines(lines);
}

}  // namespace ledgix
